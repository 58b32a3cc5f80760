// The landing on 32-bit Windows (x86). The compiler's C++ exceptions unwind
// here by the DWARF call frame information of each function, not by tables
// of the system's: the system has none for x86 code, so nothing can walk the
// stack's frames for the handler the way x64's unwind tables do. The landing
// carries call frame information of its own instead, and after a stack
// overflow it needs no walk: the throw runs on a stack of its own.
#include <cstring>

#include "platform/windows/landing.h"

namespace kvadrat::platform {

namespace {

// The stack the landing's throw runs on, whatever stack the fault left. The
// unwinder reads the faulting frames where they lie; only its own frames and
// the throw's are here, so a fault that found no stack left (a stack
// overflow) still throws. One fault at a time is thrown: the catch in
// RunGuarded runs back on the thread's stack, before a guard can fault
// again.
alignas(16) unsigned char throw_stack[64 * 1024];

}  // namespace

extern "C" void kvadrat_platform_fault_landing();

// The landing: pushes the faulting instruction's address (in Eax) as a return
// address, then is a function whose call frame information says so, its CFA
// kept in Ebp while Esp moves to the throw's stack (whose top is in Ecx). It is
// marked as a signal frame (S), which tells the unwinder that the address it
// returns to is the faulting instruction itself, not an address just after a
// call, so the faulting frame is looked up at that very instruction. Symbols
// of C functions carry a leading underscore on 32-bit Windows.
asm(R"(
    .text
    .globl _kvadrat_platform_fault_landing
_kvadrat_platform_fault_landing:
    pushl %eax
kvadrat_platform_fault_frame:
    .cfi_startproc simple
    .cfi_signal_frame
    .cfi_def_cfa %esp, 4
    .cfi_offset %eip, -4
    pushl %ebp
    .cfi_adjust_cfa_offset 4
    .cfi_offset %ebp, -8
    movl %esp, %ebp
    .cfi_def_cfa_register %ebp
    movl %ecx, %esp
    call _kvadrat_platform_throw_pending_fault
    int3
    .cfi_endproc
)");

// The unit's state is saved twice: as FNSAVE keeps it (FloatSave) and, where
// the processor has it, as FXSAVE does with the SSE unit's control and status
// (ExtendedRegisters). The system restores the one the flags name, so both are
// cleared.
void ClearFloatingPointState(CONTEXT& context) {
  constexpr DWORD kMxcsrFlags = 0x3F;
  constexpr DWORD kAllEmpty = 0xFFFF;  // the full tags: 11 marks a register empty
  // An exception raised by software may come without the unit's state; the
  // unit then resumes as it is, with no fault of its own pending.
  if ((context.ContextFlags & CONTEXT_FLOATING_POINT) != CONTEXT_FLOATING_POINT) return;
  context.FloatSave.StatusWord = 0;
  context.FloatSave.TagWord = kAllEmpty;
  if ((context.ContextFlags & CONTEXT_EXTENDED_REGISTERS) == CONTEXT_EXTENDED_REGISTERS) {
    XSAVE_FORMAT extended;
    std::memcpy(&extended, context.ExtendedRegisters, sizeof extended);
    extended.StatusWord = 0;
    extended.TagWord = 0;  // the abridged tags: 0 marks a register empty
    extended.MxCsr &= ~kMxcsrFlags;
    std::memcpy(context.ExtendedRegisters, &extended, sizeof extended);
  }
}

namespace {

// Whether address lies in code: committed memory that may be executed.
bool InCode(DWORD address) {
  constexpr DWORD kExecutable =
      PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<LPCVOID>(address), &region, sizeof region) == 0) return false;
  return region.State == MEM_COMMIT && (region.Protect & kExecutable) != 0;
}

}  // namespace

void EnterLanding(CONTEXT& context, bool) {
  // A call or jump to where there is no code (through a null pointer, say)
  // faults at that address, which no frame describes. After a call the return
  // address is on top of the stack: the fault is placed in the call, so that
  // the unwinder meets the calling frame as it stood there. (A jump there
  // leaves no return address; nothing here tells the two apart.)
  if (!InCode(context.Eip)) {
    context.Eip = *reinterpret_cast<const DWORD*>(context.Esp) - 1;
    context.Esp += 4;
  }
  context.Eax = context.Eip;
  context.Ecx = reinterpret_cast<DWORD>(throw_stack + sizeof throw_stack);
  context.Eip = reinterpret_cast<DWORD>(&kvadrat_platform_fault_landing);
}

}  // namespace kvadrat::platform
