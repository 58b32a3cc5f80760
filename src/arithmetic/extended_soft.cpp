// The software backend's one piece of state, the fault handler, with the
// delivery of a fault to it; and the chain of products by ten, out of line.
#include <cstdlib>

#include "arithmetic/extended.h"
#include "compiler/code_address.h"

namespace kvadrat {

namespace {

ArithmeticFaultHandler fault_handler = nullptr;

}  // namespace

Extended MultiplyByTenRepeatedly(Extended x, std::size_t count) {
  return Extended::FromBits(TakeResult(soft_unit::MultiplyByTenRepeatedly(x.Bits(), count)));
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

__attribute__((noinline)) void DeliverFault(ArithmeticFault fault) {
  const std::uintptr_t location = KVADRAT_RETURN_ADDRESS();
  ResetArithmetic();
  if (fault_handler != nullptr) fault_handler(fault, location);
  std::abort();
}

}  // namespace kvadrat
