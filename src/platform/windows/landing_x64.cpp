// The landing on 64-bit Windows (x86-64): the unwinder walks frames by the
// system's unwind tables (SEH), which the landing carries for itself.
#include "platform/windows/landing.h"

namespace kvadrat::platform {

namespace {

// At least this much stack lies below the frame that the landing's throw
// starts from.
constexpr DWORD64 kStackForThrow = 64 * 1024;

// After a stack overflow the stack has no room left for the throw (and the
// system keeps none in reserve that the throw could use). So the landing is
// placed further up: the faulting frame and its callers are unwound, as their
// unwind information tells, until there is room below; the landing then
// stands as if called from the frame reached. The frames passed over are
// abandoned without their destructors, which could not have run on a full
// stack either.
void RiseToRoom(CONTEXT& context) {
  ULONG_PTR lowest = 0;
  ULONG_PTR highest = 0;
  GetCurrentThreadStackLimits(&lowest, &highest);
  while (context.Rsp < lowest + kStackForThrow && context.Rsp < highest) {
    DWORD64 image_base = 0;
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &image_base, nullptr);
    if (function == nullptr) {
      // A leaf function: its return address is on top of the stack.
      context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
      context.Rsp += 8;
      continue;
    }
    PVOID handler_data = nullptr;
    DWORD64 frame = 0;
    RtlVirtualUnwind(UNW_FLAG_NHANDLER, image_base, context.Rip, function, &context, &handler_data,
                     &frame, nullptr);
  }
}

}  // namespace

extern "C" void kvadrat_platform_fault_landing();

// The landing: pushes the faulting instruction's address (in Rax) as a return
// address, then is a function with unwind information of its own, so that
// the throw unwinds from it into the faulting frame and onwards.
asm(R"(
    .text
    .globl kvadrat_platform_fault_landing
kvadrat_platform_fault_landing:
    pushq %rax
    .def kvadrat_platform_fault_frame; .scl 3; .type 32; .endef
    .seh_proc kvadrat_platform_fault_frame
kvadrat_platform_fault_frame:
    pushq %rbp
    .seh_pushreg %rbp
    movq %rsp, %rbp
    .seh_setframe %rbp, 0
    .seh_endprologue
    andq $-16, %rsp
    subq $32, %rsp
    call kvadrat_platform_throw_pending_fault
    int3
    .seh_endproc
)");

// The unit's state as FXSAVE keeps it, with the SSE unit's control and status.
void ClearFloatingPointState(CONTEXT& context) {
  constexpr DWORD kMxcsrFlags = 0x3F;
  context.ContextFlags |= CONTEXT_FLOATING_POINT;
  context.FltSave.StatusWord = 0;
  context.FltSave.TagWord = 0;  // the abridged tags: 0 marks a register empty
  context.FltSave.MxCsr &= ~kMxcsrFlags;
}

void EnterLanding(CONTEXT& context, bool stack_overflow) {
  if (stack_overflow) RiseToRoom(context);
  // The landing pushes Rax as its return address: the faulting instruction.
  context.Rax = context.Rip;
  context.Rip = reinterpret_cast<DWORD64>(&kvadrat_platform_fault_landing);
}

}  // namespace kvadrat::platform
