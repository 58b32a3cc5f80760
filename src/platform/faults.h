// Hardware faults. The processor reports them to the process as signals; this
// layer catches those signals while a guarded body runs, describes the fault
// in the status codes of the program's fault table, and ends the body there.
//
// How the signals map onto the status codes:
// - SIGFPE by its code: the x87 conditions to their floating-point rows, an
//   integer division by zero to 0xC0000094, a subscript out of range to
//   0xC000008C.
// - SIGSEGV and SIGBUS: an access violation, with the faulting instruction,
//   the kind of access and the address accessed; a fault within reach of the
//   stack pointer is a stack overflow (0xC00000FD).
// - A general-protection fault at an instruction that only the kernel may
//   execute (hlt, cli, in, wrmsr, ...) arrives as SIGSEGV without an address;
//   it is a privileged instruction (0xC0000096), as is SIGILL for a privileged
//   opcode or register. Any other SIGILL is 0xC000001D. On aarch64 such an
//   instruction (hvc, eret, msr to a kernel's register, ...) arrives as
//   SIGILL like an undefined one, and its encoding tells it apart.
// - A code the table has no row for: 0xE0000000 with the signal number in bits
//   8 to 15 and the signal's code in bits 0 to 7.
// A fault signal that another process or raise() sent is no hardware fault: it
// takes its default action, as does a fault while no body is guarded.
#pragma once

#include <cstdint>

namespace kvadrat::platform {

struct HardwareFault {
  std::uint32_t status = 0;        // status code of the fault table
  std::uintptr_t instruction = 0;  // address of the faulting instruction
  bool write_access = false;       // for access violations: any access but a read
  std::uintptr_t accessed = 0;     // for access violations: the address accessed
};

// Status codes of the fault table.
inline constexpr std::uint32_t kFloatDenormalOperand = 0xC000008D;
inline constexpr std::uint32_t kFloatDivideByZero = 0xC000008E;
inline constexpr std::uint32_t kFloatInexactResult = 0xC000008F;
inline constexpr std::uint32_t kFloatInvalidOperation = 0xC0000090;
inline constexpr std::uint32_t kFloatOverflow = 0xC0000091;
inline constexpr std::uint32_t kFloatStackCheck = 0xC0000092;
inline constexpr std::uint32_t kFloatUnderflow = 0xC0000093;
inline constexpr std::uint32_t kIntegerDivideByZero = 0xC0000094;
inline constexpr std::uint32_t kIntegerOverflow = 0xC0000095;
inline constexpr std::uint32_t kPrivilegedInstruction = 0xC0000096;
inline constexpr std::uint32_t kArrayBoundsExceeded = 0xC000008C;
inline constexpr std::uint32_t kAccessViolation = 0xC0000005;
inline constexpr std::uint32_t kStackOverflow = 0xC00000FD;
inline constexpr std::uint32_t kControlCExit = 0xC000013A;
inline constexpr std::uint32_t kIllegalInstruction = 0xC000001D;
inline constexpr std::uint32_t kUnknownSignalFault = 0xE0000000;  // | signal << 8 | code

// Installs the signal handlers and the alternate stack they run on.
void InstallFaultHandlers();

// Restores the default actions.
void RemoveFaultHandlers();

// Runs body. Returns false when it returned; true when a hardware fault ended
// it, with fault describing it. Failures thrown by body pass through. A fault
// leaves the floating-point unit in its initial state, as the kernel hands it
// to a signal handler. Guards nest: a fault ends the innermost guarded body.
//
// A fault leaves body by a jump from the signal handler back into this call,
// past every frame in between without unwinding them. So no object with a
// destructor may be alive in those frames when a fault can happen, and no
// catch handler may be open there: the jump would leave it without ending it.
bool RunGuarded(void (*body)(), HardwareFault& fault);

}  // namespace kvadrat::platform
