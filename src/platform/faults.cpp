/*
 * Turns processor faults, which arrive as signals on x86-64 Linux, into a return value of
 * RunGuarded. RunGuarded keeps a jump target in a Guard on its own frame and publishes it through
 * active_guard; the signal handler stores the fault's description there and jumps back.
 * InstallFaultHandlers has to run first, or a fault takes the system's course even under a guard.
 */
#include "platform/faults.h"

#include <setjmp.h>
#include <signal.h>
#include <ucontext.h>

#include <cstdlib>

namespace kvadrat::platform {

namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// A fault this close below the stack pointer hit the stack's guard region.
constexpr std::uintptr_t kStackReach = 64 * 1024;

struct Guard {
  sigjmp_buf resume;
  HardwareFault fault;
};

// The innermost guard, null while no body is guarded; volatile because the signal handler reads it
// at a point the interrupted code cannot foresee.
Guard* volatile active_guard = nullptr;
alignas(16) char alternate_stack[64 * 1024];

std::uint32_t FloatingPointStatus(int code) {
  switch (code) {
    case FPE_FLTINV: return kFloatInvalidOperation;
    case FPE_FLTDIV: return kFloatDivideByZero;
    case FPE_FLTOVF: return kFloatOverflow;
    case FPE_FLTUND: return kFloatUnderflow;
    case FPE_FLTRES: return kFloatInexactResult;
    case FPE_FLTSUB: return kArrayBoundsExceeded;
    case FPE_INTDIV: return kIntegerDivideByZero;
    case FPE_INTOVF: return kIntegerOverflow;
    default: return kFloatInvalidOperation;
  }
}

HardwareFault Describe(int signal_number, const siginfo_t& info, const ucontext_t& context) {
  HardwareFault fault;
  const auto& registers = context.uc_mcontext.gregs;
  fault.instruction = static_cast<std::uintptr_t>(registers[REG_RIP]);
  switch (signal_number) {
    case SIGFPE:
      fault.status = FloatingPointStatus(info.si_code);
      break;
    case SIGILL:
      // Other causes get a status that has no row in the fault table, so they surface as "External
      // exception C000001D".
      fault.status = info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG
                         ? kPrivilegedInstruction
                         : kIllegalInstruction;
      break;
    case SIGSEGV:
    case SIGBUS: {
      fault.accessed = reinterpret_cast<std::uintptr_t>(info.si_addr);
      // Bit 1 of the page-fault error code marks a write.
      fault.write_access = (registers[REG_ERR] & 2) != 0;
      const auto stack_pointer = static_cast<std::uintptr_t>(registers[REG_RSP]);
      const bool in_guard_region =
          fault.accessed < stack_pointer + 256 && stack_pointer - fault.accessed < kStackReach;
      fault.status = in_guard_region ? kStackOverflow : kAccessViolation;
      break;
    }
    default:
      fault.status = kUnknownSignalFault;
  }
  return fault;
}

void OnFaultSignal(int signal_number, siginfo_t* info, void* context) {
  Guard* guard = active_guard;
  if (guard == nullptr) {
    // No guard: the fault takes the default action when the instruction reruns.
    signal(signal_number, SIG_DFL);
    return;
  }
  guard->fault = Describe(signal_number, *info, *static_cast<ucontext_t*>(context));
  siglongjmp(guard->resume, 1);
}

}  // namespace

void InstallFaultHandlers() {
  stack_t stack{};
  stack.ss_sp = alternate_stack;
  stack.ss_size = sizeof alternate_stack;
  sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = OnFaultSignal;
  // SA_ONSTACK lets the handler run after a stack overflow, when the normal stack has no room left
  // for its frame.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFaultSignals) sigaction(signal_number, &action, nullptr);
}

void RemoveFaultHandlers() {
  for (int signal_number : kFaultSignals) signal(signal_number, SIG_DFL);
}

bool RunGuarded(void (*body)(), HardwareFault& fault) {
  Guard guard;
  Guard* const outer = active_guard;
  // The 1 saves the signal mask as well, so the jump out of the handler restores it. outer is set
  // before this call and never changed afterwards, so its value survives the jump.
  if (sigsetjmp(guard.resume, 1) != 0) {
    active_guard = outer;
    fault = guard.fault;
    return true;
  }
  // Published only once the jump buffer is filled, so a fault cannot jump through an unset one.
  active_guard = &guard;
  try {
    body();
  } catch (...) {
    // Without this, active_guard would still point into this frame after the exception has left
    // it.
    active_guard = outer;
    throw;
  }
  active_guard = outer;
  return false;
}

}  // namespace kvadrat::platform
