// Hardware faults. The processor reports them to the process as signals; this
// layer catches those signals while a guarded body runs, describes the fault
// in the status codes of the program's fault table, and ends the body there.
#pragma once

#include <cstdint>

namespace kvadrat::platform {

struct HardwareFault {
  std::uint32_t status = 0;          // status code of the fault table
  std::uintptr_t instruction = 0;    // address of the faulting instruction
  bool write_access = false;         // for access violations: a write, else a read
  std::uintptr_t accessed = 0;       // for access violations: the address accessed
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
inline constexpr std::uint32_t kUnknownSignalFault = 0xE0000000;  // any other fault signal

// Installs the signal handlers and the alternate stack they run on.
void InstallFaultHandlers();

// Restores the default actions.
void RemoveFaultHandlers();

// Runs body. Returns false when it returned; true when a hardware fault ended
// it, with fault describing it. Failures thrown by body pass through.
bool RunGuarded(void (*body)(), HardwareFault& fault);

}  // namespace kvadrat::platform
