#include "solver/fault_failures.h"

#include <cstddef>
#include <string_view>

#include "platform/module.h"
#include "solver/extended.h"

namespace kvadrat {

namespace {

// A message assembled piece by piece in a fixed buffer; what does not fit is
// cut, as the failure object itself would cut it.
class MessageText {
 public:
  MessageText& operator<<(std::string_view piece) {
    for (char character : piece) Put(character);
    return *this;
  }

  // Upper-case hexadecimal with at least least_digits digits, leading zeros
  // filling up to that; never fewer digits than the value needs.
  MessageText& Hexadecimal(std::uint64_t value, int least_digits) {
    constexpr int kMostDigits = 16;
    char digits[kMostDigits];
    int count = 0;
    do {
      digits[count++] = "0123456789ABCDEF"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    for (int zeros = least_digits - count; zeros > 0; --zeros) Put('0');
    while (count > 0) Put(digits[--count]);
    return *this;
  }

  // "%p": at least eight digits.
  MessageText& Address(std::uintptr_t address) { return Hexadecimal(address, 8); }

  std::string_view View() const { return {text_, length_}; }

 private:
  void Put(char character) {
    if (length_ < sizeof text_) text_[length_++] = character;
  }

  char text_[512];
  std::size_t length_ = 0;
};

template <class Failure>
std::unique_ptr<Exception> Make(std::string_view message) {
  return std::make_unique<Failure>(message);
}

// "Access violation at address %p in module '%s'. %s of address %p", or
// without the module when no loaded module with a file name holds the
// instruction.
std::unique_ptr<Exception> MakeAccessViolation(const platform::HardwareFault& fault) {
  MessageText message;
  message << "Access violation at address ";
  message.Address(fault.instruction);
  const platform::Module module = platform::ModuleOf(fault.instruction);
  if (module.found && !module.FileName().empty()) {
    message << " in module '" << module.FileName() << "'";
  }
  message << ". " << (fault.write_access ? "Write" : "Read") << " of address ";
  message.Address(fault.accessed);
  return Make<EAccessViolation>(message.View());
}

// "External exception %x".
std::unique_ptr<Exception> MakeExternalException(std::uint32_t status) {
  MessageText message;
  message << "External exception ";
  message.Hexadecimal(status, 1);
  return Make<EExternalException>(message.View());
}

std::unique_ptr<Exception> MakeByStatus(const platform::HardwareFault& fault) {
  using namespace platform;
  switch (fault.status) {
    case kFloatInvalidOperation:
    case kFloatStackCheck:
    case kFloatInexactResult:
      return Make<EInvalidOp>("Invalid floating point operation");
    case kFloatDivideByZero:
      return Make<EZeroDivide>("Floating point division by zero");
    case kFloatOverflow:
      return Make<EOverflow>("Floating point overflow");
    case kFloatUnderflow:
    case kFloatDenormalOperand:
      return Make<EUnderflow>("Floating point underflow");
    case kIntegerDivideByZero:
      return Make<EDivByZero>("Division by zero");
    case kArrayBoundsExceeded:
      return Make<ERangeError>("Range check error");
    case kIntegerOverflow:
      return Make<EIntOverflow>("Integer overflow");
    case kAccessViolation:
      return MakeAccessViolation(fault);
    case kPrivilegedInstruction:
      return Make<EPrivilege>("Privileged instruction");
    case kStackOverflow:
      return Make<EStackOverflow>("Stack overflow");
    case kControlCExit:
      return Make<EControlC>("Control-C hit");
    default:
      return MakeExternalException(fault.status);
  }
}

}  // namespace

std::unique_ptr<Exception> MakeFaultFailure(const platform::HardwareFault& fault) {
  std::unique_ptr<Exception> failure = MakeByStatus(fault);
  failure->SetLocation(fault.instruction);
  return failure;
}

void RaiseHardwareFaults(void (*body)()) {
  platform::HardwareFault fault;
  if (!platform::RunGuarded(body, fault)) return;
  // 1. The unit goes back to its start-up settings before anything else runs.
  ResetArithmetic();
  // 2. The fault becomes its failure object, which travels to the handler.
  MakeFaultFailure(fault)->Raise();
}

}  // namespace kvadrat
