// Scaling by a power of ten, as both decimal conversions do it: the reading
// of a number's digits and the decimal scaling of a value to be rendered.
// Inline, as each is a handful of operations on a short token's path.
#pragma once

#include <cstddef>

#include "arithmetic/extended.h"
#include "decimal/powers_of_ten.h"

namespace kvadrat {

// A table of powers as values, made when the program is built.
template <std::size_t kCount>
struct PowerValues {
  Extended power[kCount];
};

template <std::size_t kCount>
constexpr PowerValues<kCount> ValuesOf(const ExtendedBits (&patterns)[kCount]) {
  PowerValues<kCount> values;
  for (std::size_t i = 0; i < kCount; ++i) values.power[i] = Extended::FromBits(patterns[i]);
  return values;
}

inline constexpr auto kUnitPowerValues = ValuesOf(kUnitPowers);
inline constexpr auto kThirtyTwoPowerValues = ValuesOf(kThirtyTwoPowers);
inline constexpr auto kFiveTwelvePowerValues = ValuesOf(kFiveTwelvePowers);

inline Extended ApplyPowerOfTen(Extended x, Extended power, bool multiply) {
  return multiply ? x * power : x / power;
}

// Multiplies x by 10^n for n > 0 or divides it by 10^-n for n < 0, by up to
// three factors, each the extended value nearest to its power of ten and each
// applied with its own rounding: 10^(m mod 32), then 10^(32*((m/32) mod 16)),
// then 10^(512*(m/512)), where m = |n| < kScaledExponentLimit and a factor
// 10^0 is skipped.
inline Extended ScaleByPowerOfTen(Extended x, int n) {
  if (n == 0) return x;
  const bool multiply = n > 0;
  const int m = multiply ? n : -n;
  if (m % 32 != 0) x = ApplyPowerOfTen(x, kUnitPowerValues.power[m % 32], multiply);
  if ((m / 32) % 16 != 0) {
    x = ApplyPowerOfTen(x, kThirtyTwoPowerValues.power[(m / 32) % 16], multiply);
  }
  if (m / 512 != 0) x = ApplyPowerOfTen(x, kFiveTwelvePowerValues.power[m / 512], multiply);
  return x;
}

}  // namespace kvadrat
