// The software unit: the x87 unit's arithmetic on the 80-bit pattern in
// integer operations, every operation of extended.h with the fault it raises
// reported beside its result instead of raised. The software backend
// (extended_soft.h) delivers these faults; the differential test runs the
// same functions side by side with the x87 unit.
//
// Behaviour is the x87 unit's under the start-up control word: results rounded
// once to the 64-bit significand, to nearest with ties to even; results below
// the normal range delivered as denormals rounded the same way; invalid
// operation, zero divide and overflow fault, the other three conditions never
// do. The patterns the unit refuses as operands (ExtendedKind::kInvalid) are
// invalid operations; quiet NaNs pass through arithmetic as the unit passes
// them. Pseudo-denormals are taken as the values they encode.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <utility>

#include "arithmetic/arithmetic_fault.h"
#include "arithmetic/extended_bits.h"
#include "arithmetic/unsigned128.h"

namespace kvadrat::soft_unit {

// A result and the fault of the operation that made it; when fault is not
// kNone the value is meaningless and must not be used.
template <typename T>
struct Result {
  T value{};
  ArithmeticFault fault = ArithmeticFault::kNone;
};

// Sums and products of two normal operands with a normal result are the
// common case: they are done inline, everything else out of line.
inline Result<ExtendedBits> Add(ExtendedBits x, ExtendedBits y);
inline Result<ExtendedBits> Subtract(ExtendedBits x, ExtendedBits y);
inline Result<ExtendedBits> Multiply(ExtendedBits x, ExtendedBits y);
Result<ExtendedBits> Divide(ExtendedBits x, ExtendedBits y);
Result<ExtendedBits> SquareRoot(ExtendedBits x);
Result<ExtendedBits> RoundToInteger(ExtendedBits x);

// x multiplied by ten, count times over, each product rounded.
Result<ExtendedBits> MultiplyByTenRepeatedly(ExtendedBits x, std::uint64_t count);

// Exact operations. Only a signaling NaN double faults on widening.
ExtendedBits Negate(ExtendedBits x);
Result<ExtendedBits> Widen(std::uint64_t double_bits);
inline ExtendedBits FromInteger(std::int64_t n);

// The bits of the nearest double.
Result<std::uint64_t> RoundToDouble(ExtendedBits x);

// x < y; any NaN or invalid operand faults.
Result<bool> Less(ExtendedBits x, ExtendedBits y);

// --- The inline cases ---------------------------------------------------------

// Every operand and every result, out of line. y_negative is the sign y
// enters the sum with.
Result<ExtendedBits> AddAny(ExtendedBits x, ExtendedBits y, bool y_negative);
Result<ExtendedBits> MultiplyAny(ExtendedBits x, ExtendedBits y);

inline constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;

inline int LeadingZeros(U128 value) {
  const auto high = static_cast<std::uint64_t>(value >> 64);
  return high != 0 ? std::countl_zero(high)
                   : 64 + std::countl_zero(static_cast<std::uint64_t>(value));
}

// Rounding the low half away: true when it is above one half, or exactly one
// half with an odd high half (ties to even).
inline bool RoundsUp(std::uint64_t kept, std::uint64_t dropped) {
  return dropped > kHalf || (dropped == kHalf && (kept & 1) != 0);
}

// A 64-bit significand and its biased exponent.
struct Rounded {
  std::uint64_t significand;
  int exponent;
};

// The one rounding step of every sum, product, quotient and root: kept:dropped
// rounded into the 64 bits of kept at the biased exponent, to nearest with
// ties to even. A carry out of the top gives 1.0 of the next binade.
inline Rounded RoundSignificand(int exponent, std::uint64_t kept, std::uint64_t dropped) {
  if (RoundsUp(kept, dropped) && ++kept == 0) {
    kept = kIntegerBit;
    ++exponent;
  }
  return {kept, exponent};
}

// The product of two significands with their integer bits set, rounded once.
// The exact 128-bit product has its top bit at bit 127 or bit 126; it is
// moved to bit 127 before the rounding.
inline Rounded RoundProduct(Rounded x, Rounded y) {
  U128 product = U128{x.significand} * y.significand;
  int exponent = x.exponent + y.exponent - kExponentBias + 1;
  if ((product >> 127) == 0) {
    product <<= 1;
    --exponent;
  }
  return RoundSignificand(exponent, static_cast<std::uint64_t>(product >> 64),
                          static_cast<std::uint64_t>(product));
}

// A biased exponent of a normal number.
inline bool InNormalRange(int exponent) {
  return exponent >= 1 && exponent < kTopExponent;
}

// kept:dropped rounded at the biased exponent, when the result is a normal
// number; nothing when it is not, and the general case must decide.
inline std::optional<ExtendedBits> RoundToNormal(bool negative, int exponent, std::uint64_t kept,
                                                 std::uint64_t dropped) {
  const Rounded rounded = RoundSignificand(exponent, kept, dropped);
  if (!InNormalRange(rounded.exponent)) return std::nullopt;
  return Encode(negative, rounded.exponent, rounded.significand);
}

// The sum of normal operands, or of a normal one and a zero; nothing where
// the general case must decide. Operands more than 65 binades
// apart give the larger; up to 63 apart they are aligned without loss, and
// the sum is rounded here unless it leaves the normal range.
inline std::optional<ExtendedBits> AddNormal(ExtendedBits x, ExtendedBits y, bool y_negative) {
  if (!IsNormal(x) || !IsNormal(y)) {
    if (IsNormal(x) && IsZero(y)) return x;
    if (IsZero(x) && IsNormal(y)) return Encode(y_negative, BiasedExponent(y), y.significand);
    return std::nullopt;
  }
  // 1. a is the larger magnitude.
  ExtendedBits a = x;
  ExtendedBits b = y;
  bool a_negative = IsNegative(x);
  bool b_negative = y_negative;
  if (BiasedExponent(b) > BiasedExponent(a) ||
      (BiasedExponent(b) == BiasedExponent(a) && b.significand > a.significand)) {
    std::swap(a, b);
    std::swap(a_negative, b_negative);
  }
  // 2. Beyond 65 binades b is below half the spacing of a's neighbours, on
  //    either side of a.
  const int distance = BiasedExponent(a) - BiasedExponent(b);
  if (distance > 65) return Encode(a_negative, BiasedExponent(a), a.significand);
  if (distance > 63) return std::nullopt;
  if (a_negative == b_negative) {
    // 3. A sum: b's significand splits at a's last place; a carry out of the
    //    top moves everything down one place, the lowest bit kept as sticky.
    std::uint64_t kept = distance == 0 ? b.significand : b.significand >> distance;
    std::uint64_t dropped = distance == 0 ? 0 : b.significand << (64 - distance);
    int exponent = BiasedExponent(a);
    kept += a.significand;
    if (kept < a.significand) {
      dropped = (dropped >> 1) | (dropped & 1) | (kept << 63);
      kept = (kept >> 1) | kIntegerBit;
      ++exponent;
    }
    return RoundToNormal(a_negative, exponent, kept, dropped);
  }
  // 4. A difference: both significands start at bit 126 and the result is
  //    normalized to bit 127; an exact zero is the general case's.
  const U128 larger = U128{a.significand} << 63;
  const U128 smaller = (U128{b.significand} << 63) >> distance;
  U128 difference = larger - smaller;
  if (difference == 0) return std::nullopt;
  const int shift = LeadingZeros(difference);
  difference <<= shift;
  return RoundToNormal(a_negative, BiasedExponent(a) + 1 - shift,
                       static_cast<std::uint64_t>(difference >> 64),
                       static_cast<std::uint64_t>(difference));
}

inline Result<ExtendedBits> Add(ExtendedBits x, ExtendedBits y) {
  if (const auto sum = AddNormal(x, y, IsNegative(y))) return {*sum};
  return AddAny(x, y, IsNegative(y));
}

inline Result<ExtendedBits> Subtract(ExtendedBits x, ExtendedBits y) {
  if (const auto difference = AddNormal(x, y, !IsNegative(y))) {
    return {*difference};
  }
  return AddAny(x, y, !IsNegative(y));
}

inline Result<ExtendedBits> Multiply(ExtendedBits x, ExtendedBits y) {
  if (IsNormal(x) && IsNormal(y)) {
    const Rounded product =
        RoundProduct({x.significand, BiasedExponent(x)}, {y.significand, BiasedExponent(y)});
    if (InNormalRange(product.exponent)) {
      return {Encode(IsNegative(x) != IsNegative(y), product.exponent, product.significand)};
    }
  }
  if ((IsZero(x) && IsNormal(y)) || (IsNormal(x) && IsZero(y))) {
    return {{static_cast<std::uint16_t>((x.sign_exponent ^ y.sign_exponent) & kSignBit), 0}};
  }
  return MultiplyAny(x, y);
}

inline ExtendedBits FromInteger(std::int64_t n) {
  if (n == 0) return {};
  // The magnitude as unsigned, so that the most negative value has one too.
  const std::uint64_t magnitude =
      n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const int shift = std::countl_zero(magnitude);
  return Encode(n < 0, kExponentBias + 63 - shift, magnitude << shift);
}

}  // namespace kvadrat::soft_unit
