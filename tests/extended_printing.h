// Extended values compared by their 80-bit patterns in tests: how GoogleTest
// prints a pattern that does not match.
#pragma once

#include <ostream>

#include "arithmetic/extended_bits.h"

namespace kvadrat {

// Sign and exponent, then the significand, both in hexadecimal.
inline void PrintTo(const ExtendedBits& bits, std::ostream* out) {
  *out << std::hex << "0x" << bits.sign_exponent << ":0x" << bits.significand;
}

}  // namespace kvadrat
