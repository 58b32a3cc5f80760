// Structured exceptions and the fault guard: a fault outside any guard, an
// exception that software raises inside one, and a stack overflow near the
// stack's end.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "arithmetic/extended.h"
#include "failures/fault_failures.h"
#include "support/extended_values.h"

namespace kvadrat {
namespace {

using testing::Largest;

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

// A guard that has taken a fault is gone once its body has ended: a fault
// outside every guard after it ends the process as if none had been.
TEST(FaultExceptionsDeathTest, UnguardedFaultAfterAGuardedOneEndsTheProcess) {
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

// Wine raises no stack overflow of its own for the main thread (it ends the
// process), so the recursion stops this close to the stack's end and raises
// the overflow's exception itself, as Windows would at its guard page. The
// room left is less than a throw needs: the guard must report the overflow
// from a frame further up, or the process dies.
constexpr ULONG_PTR kRoomLeft = 12 * 1024;

volatile int depth_sink;
volatile int never = -1;

using RaiseWithContext = LONG(WINAPI*)(EXCEPTION_RECORD*, CONTEXT*, BOOLEAN);

// Raises code as the processor raises a fault: at an instruction of the
// function that calls this (inlined there), with that function's registers,
// not from inside RaiseException, whose frames 32-bit code cannot unwind.
[[gnu::always_inline]] inline void RaiseHere(DWORD code) {
  static const auto raise = reinterpret_cast<RaiseWithContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtRaiseException")));
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_RECORD record{};
  record.ExceptionCode = code;
#if defined(__x86_64__)
  record.ExceptionAddress = reinterpret_cast<PVOID>(context.Rip);
#else
  record.ExceptionAddress = reinterpret_cast<PVOID>(context.Eip);
#endif
  raise(&record, &context, TRUE);
}

int DescendAndOverflow(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  ULONG_PTR lowest = 0;
  ULONG_PTR highest = 0;
  GetCurrentThreadStackLimits(&lowest, &highest);
  if (reinterpret_cast<ULONG_PTR>(&frame[0]) < lowest + kRoomLeft) {
    RaiseHere(EXCEPTION_STACK_OVERFLOW);
  }
  if (depth == never) return 0;
  return DescendAndOverflow(depth + 1) + frame[0];
}

TEST(StackOverflow, IsReportedWithRoomToSpare) {
  platform::InstallFaultHandlers();
  std::string class_name = "none";
  try {
    RunWithFaultsAsFailures([] { depth_sink = DescendAndOverflow(0); });
  } catch (const EExternal& failure) {
    class_name = failure.ClassName();
  }
  platform::RemoveFaultHandlers();
  EXPECT_EQ(class_name, "EStackOverflow");
}

}  // namespace
}  // namespace kvadrat
