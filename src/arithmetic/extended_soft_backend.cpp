// The software backend's state, which is none, its fault delivery, and the
// chain of products by ten, out of line.
#include <cstdlib>

#include "arithmetic/extended.h"
#include "platform/code_address.h"

namespace kvadrat {

namespace {

ArithmeticFaultHandler fault_handler = nullptr;

ArithmeticFault KindOf(soft::Fault fault) {
  switch (fault) {
    case soft::Fault::kInvalidOperation:
      return ArithmeticFault::kInvalidOperation;
    case soft::Fault::kZeroDivide:
      return ArithmeticFault::kZeroDivide;
    default:
      return ArithmeticFault::kOverflow;
  }
}

}  // namespace

Extended MultiplyByTenRepeatedly(Extended x, std::size_t count) {
  using namespace soft_backend;
  return Make(Checked(soft::MultiplyByTenRepeatedly(BitsOf(x), count)));
}

void ResetArithmetic() {}

std::uint16_t CurrentControlWord() {
  return kStartupControlWord;
}

ArithmeticFaultHandler SetArithmeticFaultHandler(ArithmeticFaultHandler handler) {
  const ArithmeticFaultHandler replaced = fault_handler;
  fault_handler = handler;
  return replaced;
}

// The arithmetic is reset first, then the fault goes to its handler.
__attribute__((noinline)) void DeliverFault(soft::Fault fault) {
  const std::uintptr_t location = KVADRAT_RETURN_ADDRESS();
  ResetArithmetic();
  if (fault_handler != nullptr) fault_handler(KindOf(fault), location);
  std::abort();
}

}  // namespace kvadrat
