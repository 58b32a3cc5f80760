// The 80-bit pattern of an extended value and what its fields mean: the one
// description of the format that the backends, the power-of-ten tables and
// the tests share.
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

inline constexpr std::uint16_t kSignBit = 0x8000;
// The exponent field of infinities and NaNs, all ones: also the field's mask.
inline constexpr int kTopExponent = 0x7FFF;
inline constexpr int kExponentBias = 16383;
inline constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

// What the x87 unit takes a pattern for. Finite values include denormals and
// pseudo-denormals (exponent field 0 with the integer bit set, taken as the
// values they encode). Invalid are the patterns the unit refuses as operands:
// signaling NaNs, unnormals (a normal exponent without the integer bit),
// pseudo-infinities and pseudo-NaNs (the top exponent without it).
enum class ExtendedKind : std::uint8_t { kZero, kFinite, kInfinity, kQuietNaN, kInvalid };

constexpr bool IsNegative(ExtendedBits x) {
  return (x.sign_exponent & kSignBit) != 0;
}

constexpr int BiasedExponent(ExtendedBits x) {
  return x.sign_exponent & kTopExponent;
}

constexpr bool IsZero(ExtendedBits x) {
  return BiasedExponent(x) == 0 && x.significand == 0;
}

constexpr ExtendedKind KindOf(ExtendedBits x) {
  const int biased = BiasedExponent(x);
  const bool integer_bit = (x.significand & kIntegerBit) != 0;
  if (biased == kTopExponent) {
    if (x.significand == kIntegerBit) return ExtendedKind::kInfinity;
    const bool quiet = integer_bit && (x.significand & kQuietBit) != 0;
    return quiet ? ExtendedKind::kQuietNaN : ExtendedKind::kInvalid;
  }
  if (IsZero(x)) return ExtendedKind::kZero;
  if (biased == 0) return ExtendedKind::kFinite;
  return integer_bit ? ExtendedKind::kFinite : ExtendedKind::kInvalid;
}

// A normal number: exponent field 1 to kTopExponent - 1 and the integer bit
// set. The common case of every operation, tested without KindOf.
constexpr bool IsNormal(ExtendedBits x) {
  return static_cast<unsigned>(BiasedExponent(x) - 1) < kTopExponent - 1 &&
         (x.significand & kIntegerBit) != 0;
}

// Quiet NaNs, and the patterns the unit refuses, which no operation accepts as
// numbers either.
constexpr bool IsNaN(ExtendedKind kind) {
  return kind == ExtendedKind::kQuietNaN || kind == ExtendedKind::kInvalid;
}

constexpr ExtendedBits Encode(bool negative, int biased, std::uint64_t significand) {
  return {static_cast<std::uint16_t>((negative ? kSignBit : 0) | biased), significand};
}

constexpr ExtendedBits EncodeInfinity(bool negative) {
  return Encode(negative, kTopExponent, kIntegerBit);
}

}  // namespace kvadrat
