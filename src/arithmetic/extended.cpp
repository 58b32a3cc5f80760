// The parts of the arithmetic module that both backends share: they read the
// pattern or compare doubles.
#include "arithmetic/extended.h"

#include <bit>

namespace kvadrat {

bool IsNegative(Extended x) {
  return IsNegative(x.Bits());
}

bool IsZero(Extended x) {
  return IsZero(x.Bits());
}

bool IsInfinite(Extended x) {
  return KindOf(x.Bits()) == ExtendedKind::kInfinity;
}

bool IsNaN(Extended x) {
  return IsNaN(KindOf(x.Bits()));
}

// The threshold 2^1024 - 2^970 is the largest binary exponent with the top 54
// bits of the significand set: a double's 53 bits and the rounding bit.
bool FitsDouble(Extended x) {
  const ExtendedBits bits = x.Bits();
  const ExtendedKind kind = KindOf(bits);
  if (kind == ExtendedKind::kInfinity || kind == ExtendedKind::kZero) return true;
  if (kind != ExtendedKind::kFinite) return false;
  constexpr int kThresholdExponent = kExponentBias + 1023;
  constexpr std::uint64_t kThresholdSignificand = ~std::uint64_t{0} << 10;
  const int biased = BiasedExponent(bits);
  return biased < kThresholdExponent ||
         (biased == kThresholdExponent && bits.significand < kThresholdSignificand);
}

bool IsZero(double x) {
  return x == 0.0;
}

bool IsBelowZero(double x) {
  return x < 0.0;
}

int BinaryExponent(Extended x) {
  const ExtendedBits bits = x.Bits();
  const int biased = BiasedExponent(bits);
  // Denormals (and pseudo-denormals) have the weight of exponent 1.
  const int exponent = (biased == 0 ? 1 : biased) - kExponentBias;
  return exponent - std::countl_zero(bits.significand);
}

std::uint64_t IntegerValue(Extended x) {
  const ExtendedBits bits = x.Bits();
  if (IsZero(bits)) return 0;
  const int exponent = BiasedExponent(bits) - kExponentBias;
  return bits.significand >> (63 - exponent);
}

}  // namespace kvadrat
