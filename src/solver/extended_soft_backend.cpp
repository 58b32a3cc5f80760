// The software backend's state, which is none, and its fault delivery.
#include "platform/faults.h"
#include "solver/extended.h"
#include "solver/fault_failures.h"

namespace kvadrat {

namespace {

std::uint32_t StatusOf(soft::Fault fault) {
  switch (fault) {
    case soft::Fault::kInvalidOperation:
      return platform::kFloatInvalidOperation;
    case soft::Fault::kZeroDivide:
      return platform::kFloatDivideByZero;
    default:
      return platform::kFloatOverflow;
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

// Fault delivery: the arithmetic is reset first, then the fault becomes its
// failure object and travels to the handler.
void RaiseArithmeticFault(soft::Fault fault) {
  platform::HardwareFault hardware_fault;
  hardware_fault.status = StatusOf(fault);
  hardware_fault.instruction = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  ResetArithmetic();
  MakeFaultFailure(hardware_fault)->Raise();
  __builtin_unreachable();  // Raise throws; the call through the pointer hides that
}

}  // namespace kvadrat
