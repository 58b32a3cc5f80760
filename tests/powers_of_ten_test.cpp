// The power-of-ten tables against 10^n computed exactly in integers, each
// entry the nearest extended value, ties to even.
#include "decimal/powers_of_ten.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "extended_printing.h"

namespace kvadrat {
namespace {

// 10^n as a binary integer, little-endian 32-bit limbs.
std::vector<std::uint32_t> PowerOfTen(int n) {
  std::vector<std::uint32_t> limbs{1};
  for (int i = 0; i < n; ++i) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs) {
      const std::uint64_t product = std::uint64_t{limb} * 10 + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
  }
  return limbs;
}

// The integer rounded to a 64-bit significand, to nearest with ties to even.
ExtendedBits Nearest(const std::vector<std::uint32_t>& limbs) {
  const int bit_count = static_cast<int>(limbs.size() * 32) - std::countl_zero(limbs.back());
  const auto bit = [&](int i) { return i >= 0 && ((limbs[i / 32] >> (i % 32)) & 1) != 0; };
  // 1. The top 64 bits, the next one and whether any below it is set.
  std::uint64_t significand = 0;
  for (int i = bit_count - 1; i >= bit_count - 64; --i) significand = significand << 1 | bit(i);
  const bool round_bit = bit(bit_count - 65);
  bool sticky = false;
  for (int i = bit_count - 66; i >= 0; --i) sticky = sticky || bit(i);
  // 2. Round; a carry out of the top moves to the next power of two.
  int exponent = bit_count - 1;
  if (round_bit && (sticky || (significand & 1) != 0)) {
    if (++significand == 0) {
      significand = kIntegerBit;
      ++exponent;
    }
  }
  return {static_cast<std::uint16_t>(kExponentBias + exponent), significand};
}

void ExpectNearestPowers(const ExtendedBits* table, int count, int step) {
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(table[i], Nearest(PowerOfTen(i * step))) << "10^" << i * step;
  }
}

TEST(PowersOfTen, EveryEntryIsTheNearestExtendedValue) {
  ExpectNearestPowers(kUnitPowers, 32, 1);
  ExpectNearestPowers(kThirtyTwoPowers, 16, 32);
  ExpectNearestPowers(kFiveTwelvePowers, 10, 512);
}

}  // namespace
}  // namespace kvadrat
