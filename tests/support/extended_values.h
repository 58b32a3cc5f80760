// Extended values that several tests name, by their patterns.
#pragma once

#include <cstdint>

#include "arithmetic/extended.h"

namespace kvadrat::testing {

// The largest finite value, (2 - 2^-63) * 2^16383.
inline Extended Largest() {
  return Extended::FromBits({kTopExponent - 1, ~std::uint64_t{0}});
}

inline Extended Infinity() {
  return Extended::FromBits(EncodeInfinity(false));
}

// A quiet NaN with payload in the significand's bits below the quiet bit.
inline Extended QuietNaN(bool negative = false, std::uint64_t payload = 0) {
  return Extended::FromBits(Encode(negative, kTopExponent, kIntegerBit | kQuietBit | payload));
}

}  // namespace kvadrat::testing
