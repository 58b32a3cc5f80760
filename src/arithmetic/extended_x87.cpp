// The x87 backend's state and encoding: the unit's control word, and the
// 80-bit register format laid out in memory as the 10 bytes of a long double.
#include <cstring>

#include "arithmetic/extended.h"

namespace kvadrat {

void ResetArithmetic() {
  std::uint16_t control = kStartupControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

// The unit's faults trap and arrive as hardware faults: there is nothing to
// deliver here.
ArithmeticFaultHandler SetArithmeticFaultHandler(ArithmeticFaultHandler) {
  return nullptr;
}

std::uint16_t CurrentControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

std::uint16_t Extended::SignExponent() const {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value_) + 8, 2);
  return sign_exponent;
}

std::uint64_t Extended::Significand() const {
  std::uint64_t significand;
  std::memcpy(&significand, &value_, 8);
  return significand;
}

}  // namespace kvadrat
