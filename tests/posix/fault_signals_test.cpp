// Fault signals that the guard does not take: a fault outside any guard, and
// a fault signal sent to the process; and the x87 unit as a guarded fault
// leaves it.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>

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

// A guard that has taken a fault is gone once its body has ended: a fault
// outside every guard after it ends the process as if none had been.
TEST(FaultFailuresDeathTest, UnguardedFaultAfterAGuardedOneEndsTheProcess) {
  const int signal_number = kHardwareExtended ? SIGFPE : SIGABRT;
  EXPECT_EXIT(
      {
        platform::InstallFaultHandlers();
        ResetArithmetic();
        try {
          RunWithFaultsAsFailures([] { extended_sink = Largest() * Largest(); });
        } catch (const EOverflow&) {
        }
        extended_sink = Largest() * Largest();
      },
      ::testing::KilledBySignal(signal_number), "");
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

#if KVADRAT_X87_EXTENDED
// The unit's environment as FNSTENV stores it in 32-bit form: the control,
// status and tag words, each in four bytes, then the last instruction's and
// operand's addresses.
struct UnitEnvironment {
  std::uint32_t control;
  std::uint32_t status;
  std::uint32_t tag;
  std::uint32_t last_addresses[4];
};

// FNSTENV masks every exception after storing; FLDENV puts the unit back.
UnitEnvironment StoredEnvironment() {
  UnitEnvironment environment;
  asm volatile("fnstenv %0\n\tfldenv %0" : "=m"(environment) : : "memory");
  return environment;
}

// The kernel runs the handler with the unit in its initial state, and the
// jump out of the handler never restores the interrupted one: a guarded
// fault leaves nothing pending, the flags clear, the registers empty (the
// failure path relies on that) and the default control word, every exception
// masked (which the failure path reloads).
TEST(FaultGuard, AFaultLeavesTheUnitInTheHandlersInitialState) {
  platform::InstallFaultHandlers();
  ResetArithmetic();
  platform::HardwareFault fault;
  const bool faulted = platform::RunGuarded([] { extended_sink = Largest() * Largest(); }, fault);
  const UnitEnvironment unit = StoredEnvironment();
  ResetArithmetic();
  platform::RemoveFaultHandlers();
  ASSERT_TRUE(faulted);
  EXPECT_EQ(fault.status, platform::kFloatOverflow);
  EXPECT_EQ(unit.status & 0xFFFF, 0u) << "status word";
  EXPECT_EQ(unit.tag & 0xFFFF, 0xFFFFu) << "tag word: every register empty";
  EXPECT_EQ(unit.control & 0xFFFF, 0x037Fu) << "control word";
}
#endif

}  // namespace
}  // namespace kvadrat
