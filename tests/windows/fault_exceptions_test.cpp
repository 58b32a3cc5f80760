// Structured exceptions that the fault guard does not take: a fault outside
// any guard, and an exception that software raises inside one.
#include <gtest/gtest.h>
#include <windows.h>

#include "arithmetic/extended.h"
#include "failures/fault_failures.h"

namespace kvadrat {
namespace {

Extended Largest() {
  return Extended::FromBits(0x7FFE, 0xFFFFFFFFFFFFFFFF);
}

Extended extended_sink;

// The exit status of a process that an unhandled structured exception ended
// is the exception's status code.
::testing::ExitedWithCode EndedBy(DWORD status) {
  return ::testing::ExitedWithCode(static_cast<int>(status));
}

// Outside any guard a fault ends the process with its own status code.
TEST(FaultExceptionsDeathTest, UnguardedFaultEndsTheProcess) {
  EXPECT_EXIT(
      {
        platform::InstallFaultHandlers();
        ResetArithmetic();
        extended_sink = Largest() * Largest();
      },
      EndedBy(EXCEPTION_FLT_OVERFLOW), "");
}

// An exception that software raises, even with a fault's code, is no fault of
// the body that runs: it passes the guard and, with no handler, ends the
// process.
TEST(FaultExceptionsDeathTest, RaisedExceptionPassesTheGuard) {
  EXPECT_EXIT(
      {
        platform::InstallFaultHandlers();
        RunWithFaultsAsFailures([] { RaiseException(0xE0001234, 0, 0, nullptr); });
      },
      EndedBy(0xE0001234), "");
}

}  // namespace
}  // namespace kvadrat
