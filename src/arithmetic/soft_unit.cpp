#include "arithmetic/soft_unit.h"

#include <bit>
#include <utility>

namespace kvadrat::soft_unit {

namespace {

constexpr int kDoubleBias = 1023;
constexpr int kDoubleFractionBits = 52;
constexpr std::uint64_t kDoubleSign = std::uint64_t{1} << 63;
constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << kDoubleFractionBits) - 1;
constexpr std::uint64_t kDoubleInfinity = std::uint64_t{0x7FF} << kDoubleFractionBits;
constexpr std::uint64_t kDoubleQuietBit = std::uint64_t{1} << 51;

using Kind = ExtendedKind;

// The least exponent of a normalized operand (below): the least denormal's,
// whose significand 1 is shifted up 63 places.
constexpr int kLeastExponent = 1 - 63;

// An operand by what it is. A finite one is normalized: its value is
// significand * 2^(exponent - kExponentBias - 63) with bit 63 of the significand set,
// the exponent going below 1 for denormals.
struct Operand {
  Kind kind;
  bool negative;
  int exponent = 0;
  std::uint64_t significand = 0;
};

Operand Classify(ExtendedBits x) {
  const Kind kind = KindOf(x);
  const bool negative = IsNegative(x);
  if (kind != Kind::kFinite) return {kind, negative};
  const int biased = BiasedExponent(x);
  if (biased != 0) return {kind, negative, biased, x.significand};
  // Denormals and pseudo-denormals have the weight of exponent 1.
  const int shift = std::countl_zero(x.significand);
  return {kind, negative, 1 - shift, x.significand << shift};
}

ExtendedBits Zero(bool negative) {
  return Encode(negative, 0, 0);
}

Result<ExtendedBits> Invalid() {
  return {{}, ArithmeticFault::kInvalidOperation};
}

// value >> shift, with every bit shifted out ORed into bit 0 so that the
// rounding still sees that something was there.
U128 ShiftRightSticky(U128 value, int shift) {
  if (shift <= 0) return value;
  if (shift >= 128) return value != 0 ? 1 : 0;
  const U128 lost = value & ((U128{1} << shift) - 1);
  return (value >> shift) | (lost != 0 ? 1 : 0);
}

// The value significand * 2^(exponent - kExponentBias - 127), significand nonzero,
// rounded once to the extended format.
[[gnu::always_inline]] inline Result<ExtendedBits> RoundAndEncode(bool negative, int exponent,
                                                                  U128 significand) {
  // 1. Normalize: bit 127 set, where the top bit is lower.
  if ((significand >> 127) == 0) {
    const int shift = LeadingZeros(significand);
    significand <<= shift;
    exponent -= shift;
  }
  // 2. Below the normal range the significand is shifted down to the weight
  //    of exponent 1 first, so the rounding below rounds the denormal.
  if (exponent < 1) [[unlikely]] {
    significand = ShiftRightSticky(significand, 1 - exponent);
    exponent = 1;
  }
  // 3. Round to 64 bits.
  const Rounded rounded = RoundSignificand(exponent, static_cast<std::uint64_t>(significand >> 64),
                                           static_cast<std::uint64_t>(significand));
  // 4. Beyond the largest finite value: overflow. A denormal keeps exponent
  //    field 0 until the rounding gives it the integer bit; one rounded away
  //    altogether is a zero of its sign.
  if (rounded.exponent >= kTopExponent) return {{}, ArithmeticFault::kOverflow};
  if (rounded.significand == 0) return {Zero(negative)};
  const bool normal = (rounded.significand & kIntegerBit) != 0;
  return {Encode(negative, normal ? rounded.exponent : 0, rounded.significand)};
}

// A finite operand as it stands, encoded anew: denormals stay, pseudo-denormals
// get their proper pattern.
ExtendedBits EncodeFinite(const Operand& x) {
  return RoundAndEncode(x.negative, x.exponent, U128{x.significand} << 64).value;
}

// Of two operands at least one of which is a quiet NaN, the NaN that the
// unit passes on: the one with the larger significand, and of two with the
// same significand the positive one.
ExtendedBits PassedNaN(ExtendedBits x, const Operand& ox, ExtendedBits y, const Operand& oy) {
  if (ox.kind != Kind::kQuietNaN) return y;
  if (oy.kind != Kind::kQuietNaN) return x;
  if (x.significand != y.significand) return x.significand > y.significand ? x : y;
  return ox.negative ? y : x;
}

bool AnyInvalid(const Operand& x, const Operand& y) {
  return x.kind == Kind::kInvalid || y.kind == Kind::kInvalid;
}

// The 64-bit integer square root of x >= 2^126 and its remainder.
struct Root {
  std::uint64_t root;
  U128 remainder;
};

Root IntegerSquareRoot(U128 x) {
  // Bit by bit from the top: each step decides one bit of the root.
  U128 remainder = x;
  U128 root = 0;
  for (U128 bit = U128{1} << 126; bit != 0; bit >>= 2) {
    if (remainder >= root + bit) {
      remainder -= root + bit;
      root = (root >> 1) + bit;
    } else {
      root >>= 1;
    }
  }
  return {static_cast<std::uint64_t>(root), remainder};
}

// The weight of a finite operand's significand: value = significand * 2^this.
int UnbiasedExponent(const Operand& x) {
  return x.exponent - kExponentBias - 63;
}

}  // namespace

Result<ExtendedBits> AddAny(ExtendedBits x, ExtendedBits y, bool y_negative) {
  Operand a = Classify(x);
  Operand b = Classify(y);
  if (AnyInvalid(a, b)) return Invalid();
  if (IsNaN(a.kind) || IsNaN(b.kind)) return {PassedNaN(x, a, y, b)};
  b.negative = y_negative;
  // 1. Infinities: of opposite signs they have no sum.
  if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
    if (a.kind == b.kind && a.negative != b.negative) return Invalid();
    return {EncodeInfinity(a.kind == Kind::kInfinity ? a.negative : b.negative)};
  }
  // 2. Zeros: two give -0 only when both are negative.
  if (a.kind == Kind::kZero && b.kind == Kind::kZero) return {Zero(a.negative && b.negative)};
  if (a.kind == Kind::kZero) return {EncodeFinite(b)};
  if (b.kind == Kind::kZero) return {EncodeFinite(a)};
  // 3. a is the larger magnitude; b is aligned to it. Both significands start
  //    at bit 126, leaving bit 127 for the carry of a sum.
  if (b.exponent > a.exponent || (b.exponent == a.exponent && b.significand > a.significand)) {
    std::swap(a, b);
  }
  const U128 larger = U128{a.significand} << 63;
  const int distance = a.exponent - b.exponent;
  // Within 63 places nothing is shifted out.
  const U128 smaller = distance <= 63 ? (U128{b.significand} << 63) >> distance
                                      : ShiftRightSticky(U128{b.significand} << 63, distance);
  if (a.negative == b.negative) return RoundAndEncode(a.negative, a.exponent + 1, larger + smaller);
  // 4. An exact cancellation is +0 under rounding to nearest.
  const U128 difference = larger - smaller;
  if (difference == 0) return {Zero(false)};
  return RoundAndEncode(a.negative, a.exponent + 1, difference);
}

Result<ExtendedBits> MultiplyAny(ExtendedBits x, ExtendedBits y) {
  const Operand a = Classify(x);
  const Operand b = Classify(y);
  if (AnyInvalid(a, b)) return Invalid();
  if (IsNaN(a.kind) || IsNaN(b.kind)) return {PassedNaN(x, a, y, b)};
  const bool negative = a.negative != b.negative;
  if (a.kind == Kind::kInfinity || b.kind == Kind::kInfinity) {
    if (a.kind == Kind::kZero || b.kind == Kind::kZero) return Invalid();
    return {EncodeInfinity(negative)};
  }
  if (a.kind == Kind::kZero || b.kind == Kind::kZero) return {Zero(negative)};
  // The 128-bit product is exact.
  const U128 product = U128{a.significand} * b.significand;
  return RoundAndEncode(negative, a.exponent + b.exponent - kExponentBias + 1, product);
}

Result<ExtendedBits> Divide(ExtendedBits x, ExtendedBits y) {
  const Operand a = Classify(x);
  const Operand b = Classify(y);
  if (AnyInvalid(a, b)) return Invalid();
  if (IsNaN(a.kind) || IsNaN(b.kind)) return {PassedNaN(x, a, y, b)};
  const bool negative = a.negative != b.negative;
  // 1. Infinities and zeros: inf/inf and 0/0 have no quotient; a finite
  //    nonzero value over zero is a division by zero.
  if (a.kind == Kind::kInfinity) {
    if (b.kind == Kind::kInfinity) return Invalid();
    return {EncodeInfinity(negative)};
  }
  if (b.kind == Kind::kInfinity) return {Zero(negative)};
  if (b.kind == Kind::kZero) {
    if (a.kind == Kind::kZero) return Invalid();
    return {{}, ArithmeticFault::kZeroDivide};
  }
  if (a.kind == Kind::kZero) return {Zero(negative)};
  // 2. One long division: the quotient of a.significand * 2^64 has 64 or 65
  //    bits. Where the rest lies against half of its last place follows from
  //    the remainder; it goes below the quotient as a stand-in with the same
  //    rounding: 0 (exact), 1 (below half), 2^61 (half) or 2^61 + 1 (above).
  const U128 numerator = U128{a.significand} << 64;
  const U128 quotient = numerator / b.significand;
  const auto remainder = static_cast<std::uint64_t>(numerator - quotient * b.significand);
  const std::uint64_t rest_of_divisor = b.significand - remainder;
  const std::uint64_t rest = remainder == 0                 ? 0
                             : remainder < rest_of_divisor  ? 1
                             : remainder == rest_of_divisor ? std::uint64_t{1} << 61
                                                            : (std::uint64_t{1} << 61) + 1;
  return RoundAndEncode(negative, a.exponent - b.exponent + kExponentBias + 1,
                        (quotient << 62) | rest);
}

Result<ExtendedBits> SquareRoot(ExtendedBits x) {
  const Operand a = Classify(x);
  if (a.kind == Kind::kInvalid) return Invalid();
  // Quiet NaNs and zeros (-0 included) are their own roots.
  if (a.kind == Kind::kQuietNaN || a.kind == Kind::kZero) return {x};
  if (a.negative) return Invalid();
  if (a.kind == Kind::kInfinity) return {x};
  // 1. value = significand * 2^e. Shifted up by 63 or 64, whichever leaves an
  //    even exponent, the radicand lies in [2^126, 2^128) and its root in
  //    [2^63, 2^64).
  const int e = UnbiasedExponent(a);
  const int shift = (e - 63) % 2 == 0 ? 63 : 64;
  const U128 radicand = U128{a.significand} << shift;
  const Root root = IntegerSquareRoot(radicand);
  // 2. The root is never a tie: it is above root + 1/2 exactly when the
  //    remainder exceeds root. The low half tells the rounding which side.
  const U128 low = root.remainder > root.root ? (U128{kHalf} + 1) : (root.remainder != 0 ? 1 : 0);
  const U128 significand = (U128{root.root} << 64) | low;
  return RoundAndEncode(false, (e - shift) / 2 + kExponentBias + 63, significand);
}

Result<ExtendedBits> RoundToInteger(ExtendedBits x) {
  const Operand a = Classify(x);
  if (a.kind == Kind::kInvalid) return Invalid();
  if (a.kind != Kind::kFinite) return {x};
  const int e = UnbiasedExponent(a);
  // 1. From 2^63 on every value is an integer; below 1/2 it rounds to zero.
  if (e >= 0) return {x};
  if (e < -64) return {Zero(a.negative)};
  // 2. The integer part and the fraction, rounded to nearest, ties to even.
  const U128 split = (U128{a.significand} << 64) >> -e;
  auto integer = static_cast<std::uint64_t>(split >> 64);
  if (RoundsUp(integer, static_cast<std::uint64_t>(split))) ++integer;
  if (integer == 0) return {Zero(a.negative)};
  const int shift = std::countl_zero(integer);
  return {Encode(a.negative, kExponentBias + 63 - shift, integer << shift)};
}

// Ten as a significand and its biased exponent.
constexpr Rounded kTen{0xA000000000000000, kExponentBias + 3};

// For a normal x each product of the chain stays normal until it overflows.
// Anything else goes through the general product.
Result<ExtendedBits> MultiplyByTenRepeatedly(ExtendedBits x, std::uint64_t count) {
  if (!IsNormal(x)) {
    const ExtendedBits ten = FromInteger(10);
    for (; count > 0; --count) {
      const Result<ExtendedBits> product = Multiply(x, ten);
      if (product.fault != ArithmeticFault::kNone) return product;
      x = product.value;
    }
    return {x};
  }
  Rounded value{x.significand, BiasedExponent(x)};
  for (; count > 0; --count) {
    value = RoundProduct(value, kTen);
    if (value.exponent >= kTopExponent) return {{}, ArithmeticFault::kOverflow};
  }
  return {Encode(IsNegative(x), value.exponent, value.significand)};
}

ExtendedBits Negate(ExtendedBits x) {
  x.sign_exponent ^= kSignBit;
  return x;
}

Result<ExtendedBits> Widen(std::uint64_t double_bits) {
  const bool negative = (double_bits & kDoubleSign) != 0;
  const int biased = static_cast<int>((double_bits >> kDoubleFractionBits) & 0x7FF);
  const std::uint64_t fraction = double_bits & kDoubleFraction;
  if (biased == 0x7FF) {
    if (fraction == 0) return {EncodeInfinity(negative)};
    if ((fraction & kDoubleQuietBit) == 0) return Invalid();
    return {Encode(negative, kTopExponent, kIntegerBit | fraction << 11)};
  }
  if (biased == 0) {
    if (fraction == 0) return {Zero(negative)};
    // A subnormal double, fraction * 2^-1074, is normal in extended.
    const int shift = std::countl_zero(fraction);
    return {Encode(negative, kExponentBias + 63 - 1074 - shift, fraction << shift)};
  }
  return {Encode(negative, biased - kDoubleBias + kExponentBias, kIntegerBit | fraction << 11)};
}

Result<std::uint64_t> RoundToDouble(ExtendedBits x) {
  const Operand a = Classify(x);
  const std::uint64_t sign = a.negative ? kDoubleSign : 0;
  switch (a.kind) {
    case Kind::kInvalid:
      return {0, ArithmeticFault::kInvalidOperation};
    case Kind::kQuietNaN:
      // The significand is cut to the double's fraction; the quiet bit stays.
      return {sign | kDoubleInfinity | ((x.significand >> 11) & kDoubleFraction)};
    case Kind::kInfinity:
      return {sign | kDoubleInfinity};
    case Kind::kZero:
      return {sign};
    case Kind::kFinite:
      break;
  }
  // 1. The exponent of the leading bit; below -1022 the double is subnormal
  //    and keeps that many fewer bits.
  int leading = a.exponent - kExponentBias;
  if (leading > kDoubleBias) return {0, ArithmeticFault::kOverflow};
  const int dropped = 11 + (leading < 1 - kDoubleBias ? 1 - kDoubleBias - leading : 0);
  // 2. Round to the kept bits, ties to even.
  const U128 split = ShiftRightSticky(U128{a.significand} << 64, dropped);
  auto kept = static_cast<std::uint64_t>(split >> 64);
  if (RoundsUp(kept, static_cast<std::uint64_t>(split))) ++kept;
  if (leading < 1 - kDoubleBias) {
    // A subnormal; a carry into bit 52 makes it the least normal double.
    return {sign | kept};
  }
  // 3. A carry to 2^53 moves to the next binade, which may be beyond the
  //    largest double: from 2^1024 - 2^970 on the value overflows.
  if (kept >> (kDoubleFractionBits + 1) != 0) {
    kept >>= 1;
    ++leading;
    if (leading > kDoubleBias) return {0, ArithmeticFault::kOverflow};
  }
  const auto biased = static_cast<std::uint64_t>(leading + kDoubleBias);
  return {sign | biased << kDoubleFractionBits | (kept & kDoubleFraction)};
}

Result<bool> Less(ExtendedBits x, ExtendedBits y) {
  const Operand a = Classify(x);
  const Operand b = Classify(y);
  // An ordered comparison: any NaN is an invalid operand.
  if (IsNaN(a.kind) || IsNaN(b.kind)) return {false, ArithmeticFault::kInvalidOperation};
  if (a.kind == Kind::kZero && b.kind == Kind::kZero) return {false};
  // 1. Magnitudes as (exponent, significand) in one 128-bit integer, zero
  //    below and infinity above every finite value. The exponent is counted
  //    from kLeastExponent, so it is never negative and stays below 2^16: a
  //    finite magnitude lies in [2^63, 2^80), the significand's top bit set.
  const auto magnitude = [](const Operand& o) {
    if (o.kind == Kind::kZero) return U128{0};
    if (o.kind == Kind::kInfinity) return ~U128{0};
    const auto exponent = static_cast<std::uint64_t>(o.exponent - kLeastExponent);
    return (U128{exponent} << 64) | o.significand;
  };
  // 2. Of different signs the negative one is the lesser (zeros are equal,
  //    handled above); of negative ones the larger magnitude.
  const bool a_negative = a.negative && a.kind != Kind::kZero;
  const bool b_negative = b.negative && b.kind != Kind::kZero;
  if (a_negative != b_negative) return {a_negative};
  return {a_negative ? magnitude(b) < magnitude(a) : magnitude(a) < magnitude(b)};
}

}  // namespace kvadrat::soft_unit
