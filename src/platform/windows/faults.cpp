#include "platform/faults.h"

#include <windows.h>

#include "platform/windows/landing.h"

namespace kvadrat::platform {

namespace {

// How a fault leaves a guarded body here.
//
// The processor's faults arrive as structured exceptions whose status codes
// are the fault table's own. A vectored handler sees each one first. For a
// fault inside a guarded body it records the fault and rewrites the saved
// registers so that execution resumes, not at the faulting instruction, but in
// the landing (kvadrat_platform_fault_landing): a frame that looks to the
// unwinder as if the faulting instruction had called it. The landing throws an
// ordinary C++ exception, which unwinds the body's frames, running their
// destructors, up to the catch in RunGuarded. The body's code is compiled with
// -fnon-call-exceptions, so that a frame whose cleanups cover a faulting
// instruction is unwound through them.
//
// The ways that fail here: a jump out of the vectored handler (longjmp) skips
// destructors and unwinds through the system's dispatcher; a C++ exception
// thrown from the handler itself goes through the dispatcher's frames; and
// catch (...) never sees a structured exception that no handler turned into a
// C++ one.

struct GuardedFault {
  HardwareFault fault;
};

// Guards nest; this counts those open.
int open_guards = 0;
PVOID vectored_handler = nullptr;

HardwareFault pending_fault;

bool IsFloatingPointFault(DWORD code) {
  return code >= EXCEPTION_FLT_DENORMAL_OPERAND && code <= EXCEPTION_FLT_UNDERFLOW;
}

// The processor's own faults. Codes raised by software (a C++ exception among
// them) go on to the handlers that expect them.
bool IsHardwareFault(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_STACK_OVERFLOW:
      return true;
    default:
      return IsFloatingPointFault(code);
  }
}

// The kind of access of an access violation: 0 reads, 1 writes, 8 fetches an
// instruction; "Read" stands for the reads alone.
HardwareFault FaultOfRecord(const EXCEPTION_RECORD& record) {
  HardwareFault fault;
  fault.status = record.ExceptionCode;
  fault.instruction = reinterpret_cast<std::uintptr_t>(record.ExceptionAddress);
  if (record.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && record.NumberParameters >= 2) {
    fault.write_access = record.ExceptionInformation[0] != 0;
    fault.accessed = record.ExceptionInformation[1];
  }
  return fault;
}

LONG CALLBACK OnException(EXCEPTION_POINTERS* pointers) {
  const EXCEPTION_RECORD& record = *pointers->ExceptionRecord;
  if (open_guards == 0 || !IsHardwareFault(record.ExceptionCode)) {
    return EXCEPTION_CONTINUE_SEARCH;
  }
  // An x87 fault stays pending in the unit while the handler runs, and would
  // trap again at the next waiting instruction: it is cleared before anything
  // else.
  if (IsFloatingPointFault(record.ExceptionCode)) asm volatile("fnclex");
  pending_fault = FaultOfRecord(record);
  CONTEXT& context = *pointers->ContextRecord;
  ClearFloatingPointState(context);
  EnterLanding(context, record.ExceptionCode == EXCEPTION_STACK_OVERFLOW);
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

extern "C" [[noreturn]] void kvadrat_platform_throw_pending_fault() {
  throw GuardedFault{pending_fault};
}

void InstallFaultHandlers() {
  if (vectored_handler == nullptr) vectored_handler = AddVectoredExceptionHandler(1, OnException);
}

void RemoveFaultHandlers() {
  if (vectored_handler == nullptr) return;
  RemoveVectoredExceptionHandler(vectored_handler);
  vectored_handler = nullptr;
}

bool RunGuarded(void (*body)(), HardwareFault& fault) {
  ++open_guards;
  try {
    body();
  } catch (const GuardedFault& caught) {
    --open_guards;
    fault = caught.fault;
    return true;
  } catch (...) {
    --open_guards;
    throw;
  }
  --open_guards;
  return false;
}

}  // namespace kvadrat::platform
