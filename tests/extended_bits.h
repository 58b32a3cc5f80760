// Extended values compared by their 80-bit patterns in tests.
#pragma once

#include <cstdint>
#include <ostream>

#include "arithmetic/extended.h"

namespace kvadrat::testing {

// An 80-bit pattern: sign and biased exponent, then the significand.
struct Bits {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  bool operator==(const Bits&) const = default;
};

inline void PrintTo(const Bits& bits, std::ostream* out) {
  *out << std::hex << "0x" << bits.sign_exponent << ":0x" << bits.significand;
}

inline Bits BitsOf(Extended x) {
  return {x.SignExponent(), x.Significand()};
}

}  // namespace kvadrat::testing
