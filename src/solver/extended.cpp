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

constexpr char kPoint = '.';

// The powers of ten as values, made when the program is built.
template <std::size_t kCount>
struct PowerValues {
  Extended power[kCount];
};

template <std::size_t kCount>
constexpr PowerValues<kCount> ValuesOf(const ExtendedBits (&encodings)[kCount]) {
  PowerValues<kCount> values;
  for (std::size_t i = 0; i < kCount; ++i)
    values.power[i] = Extended::FromBits(encodings[i].sign_exponent, encodings[i].significand);
  return values;
}

constexpr auto kUnitPowerValues = ValuesOf(kUnitPowers);
constexpr auto kThirtyTwoPowerValues = ValuesOf(kThirtyTwoPowers);
constexpr auto kFiveTwelvePowerValues = ValuesOf(kFiveTwelvePowers);

Extended ApplyFactor(Extended x, Extended power, bool multiply) {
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

Extended AccumulateDigits(std::string_view digits) {
  // Exact steps, in integer arithmetic, while the value stays below 2^63.
  std::uint64_t integer = 0;
  std::size_t next = 0;
  for (; next < digits.size() && integer <= kExactDigitsBound; ++next) {
    if (digits[next] != kPoint)
      integer = integer * 10 + static_cast<std::uint64_t>(digits[next] - '0');
  }
  return AccumulateDigits(integer, digits.substr(next));
}

Extended AccumulateDigits(std::uint64_t leading, std::string_view more) {
  Extended value = FromSmallInteger(leading);
  // 1. The first two rounded steps, where a digit can still change the sum.
  const Extended ten = FromInteger(10);
  std::size_t next = 0;
  for (int steps = 0; next < more.size() && steps < 2; ++next) {
    if (more[next] == kPoint) continue;
    value = value * ten + FromInteger(more[next] - '0');
    ++steps;
  }
  // 2. Every later product is at least 2^59.6 * 10^3 > 2^68, so a unit in its
  //    last place is at least 32: a digit is less than half of it, and the
  //    sum rounds back to the product. Only the multiplications remain.
  const std::string_view rest = more.substr(next);
  const std::size_t remaining = rest.size() - (rest.find(kPoint) == std::string_view::npos ? 0 : 1);
  return remaining == 0 ? value : MultiplyByTenRepeatedly(value, remaining);
}

Extended ScaleByPowerOfTen(Extended x, int n) {
  if (n == 0) return x;
  const bool multiply = n > 0;
  const int m = multiply ? n : -n;
  if (m % 32 != 0) x = ApplyFactor(x, kUnitPowerValues.power[m % 32], multiply);
  if ((m / 32) % 16 != 0) x = ApplyFactor(x, kThirtyTwoPowerValues.power[(m / 32) % 16], multiply);
  if (m / 512 != 0) x = ApplyFactor(x, kFiveTwelvePowerValues.power[m / 512], multiply);
  return x;
}

}  // namespace kvadrat
