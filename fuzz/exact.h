// Exact arithmetic for the fuzz targets' checks: unsigned integers of any
// size, and the quotient of two of them rounded to a 64-bit significand. It
// uses no floating-point instruction, so it checks the arithmetic module
// without relying on it.
#pragma once

#include <compare>
#include <cstdint>
#include <vector>

namespace kvadrat::fuzz {

class Natural {
 public:
  explicit Natural(std::uint64_t n = 0) {
    if (n != 0) limbs_.push_back(n);
  }

  // *this = *this * factor + addend.
  Natural& MultiplyAdd(std::uint64_t factor, std::uint64_t addend = 0) {
    unsigned __int128 carry = addend;
    for (std::uint64_t& limb : limbs_) {
      carry += static_cast<unsigned __int128>(limb) * factor;
      limb = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint64_t>(carry));
    Trim();
    return *this;
  }

  Natural& MultiplyByPowerOfTen(int n) {
    for (; n >= 19; n -= 19) MultiplyAdd(10'000'000'000'000'000'000u);
    for (; n > 0; --n) MultiplyAdd(10);
    return *this;
  }

  Natural& ShiftLeft(int bits) {
    if (limbs_.empty() || bits <= 0) return *this;
    if (const int part = bits % 64; part != 0) {
      std::uint64_t carry = 0;
      for (std::uint64_t& limb : limbs_) {
        const std::uint64_t out = limb >> (64 - part);
        limb = limb << part | carry;
        carry = out;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 64), 0);
    return *this;
  }

  // Requires *this >= y.
  Natural& operator-=(const Natural& y) {
    bool borrow = false;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::uint64_t subtrahend = i < y.limbs_.size() ? y.limbs_[i] : 0;
      const std::uint64_t d = limbs_[i] - subtrahend - borrow;
      borrow = limbs_[i] < subtrahend || (limbs_[i] == subtrahend && borrow);
      limbs_[i] = d;
    }
    Trim();
    return *this;
  }

  Natural& operator+=(const Natural& y) {
    if (limbs_.size() < y.limbs_.size()) limbs_.resize(y.limbs_.size());
    unsigned __int128 carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      carry += static_cast<unsigned __int128>(limbs_[i]) + (i < y.limbs_.size() ? y.limbs_[i] : 0);
      limbs_[i] = static_cast<std::uint64_t>(carry);
      carry >>= 64;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint64_t>(carry));
    return *this;
  }

  int BitLength() const {
    return limbs_.empty() ? 0
                          : 64 * static_cast<int>(limbs_.size()) - __builtin_clzll(limbs_.back());
  }

  friend std::strong_ordering operator<=>(const Natural& x, const Natural& y) {
    if (x.limbs_.size() != y.limbs_.size()) return x.limbs_.size() <=> y.limbs_.size();
    for (std::size_t i = x.limbs_.size(); i-- > 0;) {
      if (x.limbs_[i] != y.limbs_[i]) return x.limbs_[i] <=> y.limbs_[i];
    }
    return std::strong_ordering::equal;
  }
  friend bool operator==(const Natural&, const Natural&) = default;

 private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }

  std::vector<std::uint64_t> limbs_;  // least significant first, no zero on top
};

inline Natural Shifted(Natural x, int bits) {
  return x.ShiftLeft(bits);
}

inline Natural AbsoluteDifference(const Natural& x, const Natural& y) {
  Natural larger = x < y ? y : x;
  return larger -= (x < y ? x : y);
}

// significand * 2^exponent.
struct BinaryValue {
  std::uint64_t significand;
  int exponent;
};

// numerator / denominator, both nonzero, rounded to nearest with ties to even
// to a significand in [2^63, 2^64), without bounds on the exponent.
inline BinaryValue RoundQuotient(const Natural& numerator, const Natural& denominator) {
  // 1. Scale by 2^shift so that the quotient lies in [2^63, 2^64).
  int shift = 63 - (numerator.BitLength() - denominator.BitLength());
  auto scaled_numerator = [&] { return Shifted(numerator, shift); };
  auto scaled_denominator = [&] { return Shifted(denominator, -shift); };
  if (scaled_numerator() < Shifted(scaled_denominator(), 63)) ++shift;
  // 2. Long division, one quotient bit at a time.
  Natural remainder = scaled_numerator();
  const Natural divisor = scaled_denominator();
  std::uint64_t quotient = 0;
  for (int bit = 63; bit >= 0; --bit) {
    const Natural part = Shifted(divisor, bit);
    if (part <= remainder) {
      remainder -= part;
      quotient |= std::uint64_t{1} << bit;
    }
  }
  // 3. Round on twice the remainder against the divisor.
  const auto half = Shifted(remainder, 1) <=> divisor;
  if (half > 0 || (half == 0 && (quotient & 1) != 0)) {
    if (++quotient == 0) return {std::uint64_t{1} << 63, 1 - shift};
  }
  return {quotient, -shift};
}

}  // namespace kvadrat::fuzz
