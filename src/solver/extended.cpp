#include "solver/extended.h"

#include <cstring>

namespace kvadrat {

namespace {

constexpr std::uint16_t kExponentMask = 0x7FFF;
constexpr int kExponentBias = 16383;
constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;

// The extended values nearest to the powers of ten; long double literals are
// correctly rounded by the compiler.
constexpr long double kUnitPowers[32] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L,
    1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L,
    1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
constexpr long double kThirtyTwoPowers[16] = {
    1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L, 1e192L, 1e224L,
    1e256L, 1e288L, 1e320L, 1e352L, 1e384L, 1e416L, 1e448L, 1e480L};
constexpr long double kFiveTwelvePowers[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                               1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

Extended ApplyFactor(Extended x, long double factor, bool multiply) {
  return multiply ? x * Extended{factor} : x / Extended{factor};
}

}  // namespace

void ResetArithmetic() {
  std::uint16_t control = kStartupControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

std::uint16_t CurrentControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

Extended Extended::FromBits(std::uint16_t sign_exponent, std::uint64_t significand) {
  unsigned char bytes[sizeof(long double)] = {};
  std::memcpy(bytes, &significand, 8);
  std::memcpy(bytes + 8, &sign_exponent, 2);
  Extended x;
  std::memcpy(&x.value, bytes, sizeof bytes);
  return x;
}

std::uint16_t Extended::SignExponent() const {
  std::uint16_t sign_exponent;
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&value) + 8, 2);
  return sign_exponent;
}

std::uint64_t Extended::Significand() const {
  std::uint64_t significand;
  std::memcpy(&significand, &value, 8);
  return significand;
}

bool IsNegative(Extended x) { return (x.SignExponent() & 0x8000) != 0; }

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

bool IsZero(double x) { return x == 0.0; }

bool IsBelowZero(double x) { return x < 0.0; }

int BinaryExponent(Extended x) {
  const int biased = x.SignExponent() & kExponentMask;
  const std::uint64_t significand = x.Significand();
  // Denormals (and pseudo-denormals) have the weight of exponent 1.
  const int exponent = (biased == 0 ? 1 : biased) - kExponentBias;
  return exponent - __builtin_clzll(significand);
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
