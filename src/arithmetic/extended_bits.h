// The 80-bit pattern of an extended value, as plain data: what the power-of-ten
// tables are written in, what the software backend computes on and what the
// tests compare.
#pragma once

#include <cstdint>

namespace kvadrat {

// Sign bit and 15-bit biased exponent, and the 64-bit significand with its
// explicit integer bit. A default one is +0.
struct ExtendedBits {
  std::uint16_t sign_exponent = 0;
  std::uint64_t significand = 0;

  friend bool operator==(ExtendedBits, ExtendedBits) = default;
};

}  // namespace kvadrat
