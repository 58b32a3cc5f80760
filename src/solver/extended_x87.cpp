// The x87 backend's state and encoding: the unit's control word, and the
// 80-bit register format laid out in memory as the 10 bytes of a long double.
#include <cstring>

#include "solver/extended.h"

namespace kvadrat {

void ResetArithmetic() {
  std::uint16_t control = kStartupControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

std::uint16_t CurrentControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

// The products form one long chain, so the value stays on the register stack
// between them, without the barrier of the other operations; one FWAIT at the
// end delivers an overflow before the value can be used (a pending fault also
// traps at the next multiplication).
Extended MultiplyByTenRepeatedly(Extended x, std::size_t count) {
  long double value = X87Register::Of(x);
  if (count == 0) return x;
  static constexpr float kTen = 10.0F;
  asm("1:\n\t"
      "fmuls %2\n\t"
      "dec %1\n\t"
      "jnz 1b"
      : "+t"(value), "+r"(count)
      : "m"(kTen)
      : "cc");
  asm volatile("fwait" : "+t"(value) : : "memory");
  return X87Register::From(value);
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
