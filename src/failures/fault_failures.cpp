#include "failures/fault_failures.h"

#include <string_view>

#include "arithmetic/extended.h"
#include "failures/bounded_text.h"
#include "platform/module.h"

namespace kvadrat {

namespace {

using MessageText = BoundedText<Exception::kMessageCapacity>;

template <class Failure>
[[noreturn]] void Raise(std::string_view message, std::uintptr_t location) {
  RaiseAt(Failure(message), location);
}

// "Access violation at address %p in module '%s'. %s of address %p", or
// without the module when no loaded module with a file name holds the
// instruction. %p is at least eight digits; the file name's control bytes
// are shown as '?'.
[[noreturn]] void RaiseAccessViolation(const platform::HardwareFault& fault) {
  constexpr int kAddressDigits = 8;
  MessageText message;
  message << "Access violation at address ";
  message.Hexadecimal(fault.instruction, kAddressDigits);
  const platform::Module module = platform::ModuleOf(fault.instruction);
  if (module.found && !module.file_name.empty()) {
    message << " in module '";
    message.Printable(module.file_name) << "'";
  }
  message << ". " << (fault.write_access ? "Write" : "Read") << " of address ";
  message.Hexadecimal(fault.accessed, kAddressDigits);
  Raise<EAccessViolation>(message.View(), fault.instruction);
}

// "External exception %x".
[[noreturn]] void RaiseExternalException(const platform::HardwareFault& fault) {
  MessageText message;
  message << "External exception ";
  message.Hexadecimal(fault.status, 1);
  Raise<EExternalException>(message.View(), fault.instruction);
}

// The software arithmetic's faults take the rows of the x87 unit's traps, the
// one translation between the two. kNone is never delivered.
std::uint32_t StatusOf(ArithmeticFault fault) {
  switch (fault) {
    case ArithmeticFault::kInvalidOperation:
      return platform::kFloatInvalidOperation;
    case ArithmeticFault::kZeroDivide:
      return platform::kFloatDivideByZero;
    case ArithmeticFault::kOverflow:
    case ArithmeticFault::kNone:
      break;
  }
  return platform::kFloatOverflow;
}

// The handler of the software arithmetic's faults while a body is guarded;
// the arithmetic has been reset already.
[[noreturn]] void RaiseArithmeticFault(ArithmeticFault fault, std::uintptr_t location) {
  platform::HardwareFault trap;
  trap.status = StatusOf(fault);
  trap.instruction = location;
  RaiseFaultFailure(trap);
}

}  // namespace

// The whole table, also the rows that this program never meets: the start-up
// control word keeps inexact results, underflow and denormal operands from
// faulting, and the program's own code divides no integers and checks no
// bounds. Whatever the processor reports gets its class and message all the
// same.
void RaiseFaultFailure(const platform::HardwareFault& fault) {
  using namespace platform;
  const std::uintptr_t at = fault.instruction;
  switch (fault.status) {
    case kFloatInvalidOperation:
    case kFloatStackCheck:
    case kFloatInexactResult:
      Raise<EInvalidOp>("Invalid floating point operation", at);
    case kFloatDivideByZero:
      Raise<EZeroDivide>("Floating point division by zero", at);
    case kFloatOverflow:
      Raise<EOverflow>("Floating point overflow", at);
    case kFloatUnderflow:
    case kFloatDenormalOperand:
      Raise<EUnderflow>("Floating point underflow", at);
    case kIntegerDivideByZero:
      Raise<EDivByZero>("Division by zero", at);
    case kArrayBoundsExceeded:
      Raise<ERangeError>("Range check error", at);
    case kIntegerOverflow:
      Raise<EIntOverflow>("Integer overflow", at);
    case kAccessViolation:
      RaiseAccessViolation(fault);
    case kPrivilegedInstruction:
      Raise<EPrivilege>("Privileged instruction", at);
    case kStackOverflow:
      Raise<EStackOverflow>("Stack overflow", at);
    case kControlCExit:
      Raise<EControlC>("Control-C hit", at);
    default:
      RaiseExternalException(fault);
  }
}

void RunWithFaultsAsFailures(void (*body)()) {
  const ArithmeticFaultHandler outer_handler = SetArithmeticFaultHandler(RaiseArithmeticFault);
  platform::HardwareFault fault;
  bool faulted;
  try {
    faulted = platform::RunGuarded(body, fault);
  } catch (...) {
    SetArithmeticFaultHandler(outer_handler);
    throw;
  }
  SetArithmeticFaultHandler(outer_handler);
  if (!faulted) return;
  // The unit goes back to its start-up settings before anything else runs
  // (the guard leaves its flags clear, but not always its control word); then
  // the fault becomes its failure object, which travels to the handler.
  ResetArithmetic();
  RaiseFaultFailure(fault);
}

}  // namespace kvadrat
