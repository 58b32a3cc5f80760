// Extended values compared by their 80-bit patterns in tests.
#pragma once

#include <ostream>

#include "arithmetic/extended.h"
#include "arithmetic/extended_bits.h"

namespace kvadrat {

// GoogleTest prints a mismatching pattern as sign and exponent, then the
// significand, both in hexadecimal.
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  *out << std::hex << "0x" << bits.sign_exponent << ":0x" << bits.significand;
}

namespace testing {

inline ExtendedBits BitsOf(Extended x) {
  return {x.SignExponent(), x.Significand()};
}

}  // namespace testing
}  // namespace kvadrat
