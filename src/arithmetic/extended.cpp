// The parts of the arithmetic module that both backends share: they read the
// encoding, compare doubles or apply the other operations.
#include "arithmetic/extended.h"

#include <bit>

namespace kvadrat {

namespace {

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr int kExponentBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

constexpr char kPoint = '.';
constexpr Extended kTen = Extended::FromBits(0x4002, 0xA000000000000000);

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

Extended AccumulateDigits(std::uint64_t leading, std::string_view more) {
  // 1. The first two digits take rounded steps, where a digit can still
  //    change the sum.
  int step_digits[2];
  int steps = 0;
  std::size_t next = 0;
  for (; next < more.size() && steps < 2; ++next) {
    if (more[next] != kPoint) step_digits[steps++] = more[next] - '0';
  }
  // 2. Every later product is at least 2^59.6 * 10^3 > 2^68, so a unit in its
  //    last place is at least 32: a digit is less than half of it, and the
  //    sum rounds back to the product. Only the multiplications remain.
  const std::string_view rest = more.substr(next);
  const std::size_t products = rest.size() - (rest.find(kPoint) == std::string_view::npos ? 0 : 1);
  // The integer work is done; the value is made in one go.
  Extended value = FromSmallInteger(leading);
  for (int step = 0; step < steps; ++step) value = value * kTen + FromInteger(step_digits[step]);
  return MultiplyByTenRepeatedly(value, products);
}

}  // namespace kvadrat
