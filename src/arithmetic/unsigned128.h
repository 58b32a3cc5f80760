// 128-bit unsigned integers for the software unit's significands, products
// and quotients. 64-bit targets have them built in (unsigned __int128);
// 32-bit ones (32-bit Windows among them) do not, and use Pair128, two 64-bit
// halves with the same operations, wrapping modulo 2^128 as the built-in type
// does. Which one U128 is, is decided here alone.
#pragma once

#include <bit>
#include <compare>
#include <cstdint>

namespace kvadrat {

class Pair128 {
 public:
  constexpr Pair128() = default;
  // Implicit, as the built-in type converts from any unsigned integer.
  constexpr Pair128(std::uint64_t low) : low_(low) {}

  constexpr explicit operator std::uint64_t() const { return low_; }

  friend constexpr bool operator==(Pair128, Pair128) = default;
  friend constexpr std::strong_ordering operator<=>(Pair128, Pair128) = default;

  friend constexpr Pair128 operator~(Pair128 x) { return Halves(~x.high_, ~x.low_); }
  friend constexpr Pair128 operator&(Pair128 x, Pair128 y) {
    return Halves(x.high_ & y.high_, x.low_ & y.low_);
  }
  friend constexpr Pair128 operator|(Pair128 x, Pair128 y) {
    return Halves(x.high_ | y.high_, x.low_ | y.low_);
  }

  // Shifts by 0 to 127 places.
  friend constexpr Pair128 operator<<(Pair128 x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return Halves(x.low_ << (shift - 64), 0);
    return Halves(x.high_ << shift | x.low_ >> (64 - shift), x.low_ << shift);
  }
  friend constexpr Pair128 operator>>(Pair128 x, int shift) {
    if (shift == 0) return x;
    if (shift >= 64) return Halves(0, x.high_ >> (shift - 64));
    return Halves(x.high_ >> shift, x.low_ >> shift | x.high_ << (64 - shift));
  }

  friend constexpr Pair128 operator+(Pair128 x, Pair128 y) {
    const std::uint64_t low = x.low_ + y.low_;
    return Halves(x.high_ + y.high_ + (low < x.low_ ? 1 : 0), low);
  }
  friend constexpr Pair128 operator-(Pair128 x, Pair128 y) {
    return Halves(x.high_ - y.high_ - (x.low_ < y.low_ ? 1 : 0), x.low_ - y.low_);
  }
  friend constexpr Pair128 operator*(Pair128 x, Pair128 y) {
    Pair128 product = WideProduct(x.low_, y.low_);
    product.high_ += x.high_ * y.low_ + x.low_ * y.high_;
    return product;
  }
  // Bit by bit from the top, the remainder kept below the divisor; y is not 0.
  friend constexpr Pair128 operator/(Pair128 x, Pair128 y) {
    Pair128 quotient;
    Pair128 remainder;
    const int width =
        x.high_ != 0 ? 128 - std::countl_zero(x.high_) : 64 - std::countl_zero(x.low_);
    for (int bit = width - 1; bit >= 0; --bit) {
      // The remainder is below y, so doubling it cannot carry out of 128 bits
      // unless y has its top bit set; then the carry itself says it is above y.
      const bool carry = (remainder.high_ >> 63) != 0;
      remainder = remainder << 1 | ((x >> bit).low_ & 1);
      if (carry || remainder >= y) {
        remainder = remainder - y;
        quotient = quotient | Pair128(1) << bit;
      }
    }
    return quotient;
  }

  constexpr Pair128& operator+=(Pair128 y) { return *this = *this + y; }
  constexpr Pair128& operator-=(Pair128 y) { return *this = *this - y; }
  constexpr Pair128& operator>>=(int shift) { return *this = *this >> shift; }
  constexpr Pair128& operator<<=(int shift) { return *this = *this << shift; }
  constexpr Pair128& operator|=(Pair128 y) { return *this = *this | y; }

 private:
  static constexpr Pair128 Halves(std::uint64_t high, std::uint64_t low) {
    Pair128 x(low);
    x.high_ = high;
    return x;
  }

  // The whole product of two 64-bit numbers, from their 32-bit halves.
  static constexpr Pair128 WideProduct(std::uint64_t x, std::uint64_t y) {
    constexpr std::uint64_t kLow32 = 0xFFFFFFFF;
    const std::uint64_t low_low = (x & kLow32) * (y & kLow32);
    const std::uint64_t high_low = (x >> 32) * (y & kLow32);
    const std::uint64_t low_high = (x & kLow32) * (y >> 32);
    const std::uint64_t high_high = (x >> 32) * (y >> 32);
    const std::uint64_t middle = (low_low >> 32) + (high_low & kLow32) + (low_high & kLow32);
    return Halves(high_high + (high_low >> 32) + (low_high >> 32) + (middle >> 32),
                  (middle << 32) | (low_low & kLow32));
  }

  // The high half first, so that the defaulted <=> orders as numbers.
  std::uint64_t high_ = 0;
  std::uint64_t low_ = 0;
};

#ifdef __SIZEOF_INT128__
using U128 = unsigned __int128;
#else
using U128 = Pair128;
#endif

}  // namespace kvadrat
