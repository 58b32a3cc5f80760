// The parts of the arithmetic module that both backends share: they read the
// encoding or apply the other operations.
#include "solver/extended.h"

#include <bit>

#include "solver/extended_powers.h"

namespace kvadrat {

namespace {

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr int kExponentBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

Extended ApplyFactor(Extended x, ExtendedBits factor, bool multiply) {
  const Extended power = Extended::FromBits(factor.sign_exponent, factor.significand);
  return multiply ? x * power : x / power;
}

}  // namespace

bool IsNegative(Extended x) {
  return (x.SignExponent() & 0x8000) != 0;
}

bool IsZero(Extended x) {
  return (x.SignExponent() & kExponentMask) == 0 && x.Significand() == 0;
}

bool IsInfinite(Extended x) {
  return (x.SignExponent() & kExponentMask) == kExponentMask && x.Significand() == kIntegerBit;
}

bool IsNaN(Extended x) {
  const int exponent = x.SignExponent() & kExponentMask;
  const std::uint64_t significand = x.Significand();
  if (exponent == kExponentMask) return significand != kIntegerBit;
  // Unnormals: a nonzero exponent without the integer bit is no number to the unit.
  return exponent != 0 && (significand & kIntegerBit) == 0;
}

bool IsZero(double x) {
  return x == 0.0;
}

bool IsBelowZero(double x) {
  return x < 0.0;
}

int BinaryExponent(Extended x) {
  const int biased = x.SignExponent() & kExponentMask;
  const std::uint64_t significand = x.Significand();
  // Denormals (and pseudo-denormals) have the weight of exponent 1.
  const int exponent = (biased == 0 ? 1 : biased) - kExponentBias;
  return exponent - std::countl_zero(significand);
}

std::uint64_t IntegerValue(Extended x) {
  if (IsZero(x)) return 0;
  const int exponent = (x.SignExponent() & kExponentMask) - kExponentBias;
  return x.Significand() >> (63 - exponent);
}

Extended ScaleByPowerOfTen(Extended x, int n) {
  const bool multiply = n > 0;
  const int m = multiply ? n : -n;
  if (m % 32 != 0) x = ApplyFactor(x, kUnitPowers[m % 32], multiply);
  if ((m / 32) % 16 != 0) x = ApplyFactor(x, kThirtyTwoPowers[(m / 32) % 16], multiply);
  if (m / 512 != 0) x = ApplyFactor(x, kFiveTwelvePowers[m / 512], multiply);
  return x;
}

}  // namespace kvadrat
