// Fault signals that the guard does not take: a fault outside any guard, and
// a fault signal sent to the process.
#include <gtest/gtest.h>
#include <signal.h>

#include "arithmetic/extended.h"
#include "failures/fault_failures.h"
#include "support/extended_values.h"

namespace kvadrat {
namespace {

using testing::Largest;

Extended extended_sink;

// Outside any guard a fault ends the process: the x87 unit's trap by the
// default action of its signal, the software backend's fault by an abort.
TEST(FaultFailuresDeathTest, UnguardedFaultEndsTheProcess) {
  if (!kHardwareExtended) {
    EXPECT_EXIT(extended_sink = Largest() * Largest(), ::testing::KilledBySignal(SIGABRT), "");
    return;
  }
  EXPECT_EXIT(
      {
        platform::InstallFaultHandlers();
        ResetArithmetic();
        extended_sink = Largest() * Largest();
      },
      ::testing::KilledBySignal(SIGFPE), "");
}

// A fault signal sent to the process is no fault of the body that runs.
TEST(FaultFailuresDeathTest, SentFaultSignalTakesItsDefaultAction) {
  EXPECT_EXIT(
      {
        platform::InstallFaultHandlers();
        RunWithFaultsAsFailures([] { raise(SIGSEGV); });
      },
      ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
}  // namespace kvadrat
