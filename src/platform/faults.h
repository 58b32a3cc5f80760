// Hardware faults. While a guarded body runs, this layer catches the faults
// the processor reports, describes each in the status codes of the program's
// fault table, and ends the body there. On Windows the faults arrive with
// those very codes; on POSIX systems as signals, which posix/faults.cpp maps
// onto them; in WebAssembly as the engine's traps, which web/faults.cpp maps
// onto them. A fault while no body is guarded takes the system's own course.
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

// Installs the handlers that catch the faults (and on POSIX systems the
// alternate stack they run on).
void InstallFaultHandlers();

// Removes them: faults take the system's own course again.
void RemoveFaultHandlers();

// Runs body. Returns false when it returned; true when a hardware fault ended
// it, with fault describing it. Failures thrown by body pass through. A fault
// leaves the floating-point unit with no fault pending, its flags clear and
// its registers empty. Its control word differs: Windows keeps the one body
// ran with, while on POSIX systems the unit is the one the kernel gave the
// signal handler, every exception masked. So the caller loads the control
// word it computes with before the unit runs again. Guards nest: a fault ends
// the innermost guarded body.
//
// How a fault leaves body differs, so a body must suit every way:
// - POSIX: by a jump from the signal handler back into this call, past every
//   frame in between without unwinding them.
// - WebAssembly: by the engine's trap, which ends every frame up to the
//   host's guard, likewise without unwinding them.
// - Windows: by a C++ exception thrown as if from the faulting instruction,
//   which unwinds those frames and runs their destructors.
// So no object with a destructor may be alive in body's frames when a fault
// can happen, and no catch handler may be open there: the jump would leave it
// without ending it, and a catch (...) would take the exception.
bool RunGuarded(void (*body)(), HardwareFault& fault);

}  // namespace kvadrat::platform
