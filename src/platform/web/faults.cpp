// WebAssembly has no hardware faults of its own: an instruction that cannot
// be carried out traps, the engine ends every WebAssembly frame up to the
// nearest JavaScript one and reports the trap there. The host's guard is such
// a frame (web_host.js): it catches the trap, puts the stack pointer back where
// the guarded body began, and tells which trap ended the body and where. So a
// trap leaves the body as a POSIX fault does, past the frames in between
// without unwinding them.
//
// How the traps map onto the status codes:
// - an integer division or remainder by zero: 0xC0000094;
// - a division whose result cannot be represented (the smallest integer by
//   -1): 0xC0000095;
// - a conversion of a float that does not fit the integer: the invalid
//   operation, 0xC0000090;
// - an access outside the module's memory: the engine checked the access
//   against the memory's bounds, and tells neither the address nor the kind
//   of access, so it is the subscript out of range, 0xC000008C;
// - a call through a table entry that holds no function of the called type
//   (a null pointer among them): an access violation at address 0, as the
//   processor reports a call to address 0;
// - the engine's stack exhausted: 0xC00000FD;
// - unreachable, and any other trap: an undefined instruction, 0xC000001D.
// Memory itself never faults: every address below the memory's size can be
// read and written, address 0 included.
#include "platform/faults.h"

#include "platform/web/host.h"

namespace kvadrat::platform {

namespace {

HardwareFault FaultOfTrap(int trap, std::uintptr_t instruction) {
  HardwareFault fault;
  fault.instruction = instruction;
  switch (trap) {
    case kHostIntegerDivideByZeroTrap:
      fault.status = kIntegerDivideByZero;
      break;
    case kHostIntegerOverflowTrap:
      fault.status = kIntegerOverflow;
      break;
    case kHostFloatUnrepresentableTrap:
      fault.status = kFloatInvalidOperation;
      break;
    case kHostMemoryOutOfBoundsTrap:
      fault.status = kArrayBoundsExceeded;
      break;
    case kHostBadIndirectCallTrap:
      fault.status = kAccessViolation;
      fault.instruction = 0;
      fault.write_access = true;  // fetching an instruction is no read
      break;
    case kHostStackExhaustedTrap:
      fault.status = kStackOverflow;
      break;
    default:
      fault.status = kIllegalInstruction;
  }
  return fault;
}

}  // namespace

// The guard needs nothing installed: it is the host's frame itself.
void InstallFaultHandlers() {}

void RemoveFaultHandlers() {}

bool RunGuarded(void (*body)(), HardwareFault& fault) {
  std::uintptr_t instruction = 0;
  const int trap = kvadrat_host_run_guarded(body, &instruction);
  if (trap == kHostNoTrap) return false;
  fault = FaultOfTrap(trap, instruction);
  return true;
}

}  // namespace kvadrat::platform
