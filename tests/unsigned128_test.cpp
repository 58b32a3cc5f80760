// The two 64-bit halves that stand in for 128-bit integers on 32-bit targets,
// against the compiler's own 128-bit integers where it has them: every
// operation the software unit uses, on the values at the halves' edges and on
// random ones, compared bit for bit.
#include "arithmetic/unsigned128.h"

#include <gtest/gtest.h>

#ifdef __SIZEOF_INT128__

#include <cstdint>
#include <random>
#include <vector>

namespace kvadrat {
namespace {

using Native = unsigned __int128;

Pair128 FromNative(Native x) {
  return Pair128(static_cast<std::uint64_t>(x >> 64)) << 64 | static_cast<std::uint64_t>(x);
}

// Compares by both halves, so that a failure shows which one is wrong.
void ExpectSame(Native expected, Pair128 actual, const char* operation, Native x, Native y) {
  EXPECT_EQ(static_cast<std::uint64_t>(expected >> 64), static_cast<std::uint64_t>(actual >> 64))
      << operation << " of " << static_cast<std::uint64_t>(x >> 64) << ":"
      << static_cast<std::uint64_t>(x) << " and " << static_cast<std::uint64_t>(y >> 64) << ":"
      << static_cast<std::uint64_t>(y) << ", high half";
  EXPECT_EQ(static_cast<std::uint64_t>(expected), static_cast<std::uint64_t>(actual))
      << operation << ", low half";
}

// The halves' edges and their neighbours, then random values of every width.
std::vector<Native> Operands() {
  std::vector<Native> operands;
  for (const Native edge : {Native{0}, Native{1}, Native{1} << 32, Native{1} << 63, Native{1} << 64,
                            Native{1} << 96, Native{1} << 127}) {
    operands.push_back(edge);
    operands.push_back(edge - 1);
    operands.push_back(edge + 1);
  }
  std::mt19937_64 random(128);
  for (int count = 0; count < 200; ++count) {
    const Native value = Native{random()} << 64 | random();
    operands.push_back(value >> (random() % 128));
  }
  return operands;
}

TEST(Pair128, ArithmeticAndBitsAsTheBuiltInType) {
  const std::vector<Native> operands = Operands();
  for (const Native x : operands) {
    const Pair128 px = FromNative(x);
    for (int shift = 0; shift < 128; shift += 7) {
      ExpectSame(x << shift, px << shift, "<<", x, shift);
      ExpectSame(x >> shift, px >> shift, ">>", x, shift);
    }
    ExpectSame(~x, ~px, "~", x, 0);
    for (const Native y : operands) {
      const Pair128 py = FromNative(y);
      ExpectSame(x + y, px + py, "+", x, y);
      ExpectSame(x - y, px - py, "-", x, y);
      ExpectSame(x * y, px * py, "*", x, y);
      ExpectSame(x & y, px & py, "&", x, y);
      ExpectSame(x | y, px | py, "|", x, y);
      if (y != 0) ExpectSame(x / y, px / py, "/", x, y);
      EXPECT_EQ(x < y, px < py);
      EXPECT_EQ(x == y, px == py);
    }
  }
}

// The compound forms, which the software unit uses as much as the plain ones:
// each changes its left side to the plain operation's result and returns it.
TEST(Pair128, CompoundOperatorsAsTheBuiltInType) {
  const std::vector<Native> operands = Operands();
  for (const Native x : operands) {
    for (int shift = 0; shift < 128; shift += 7) {
      Native nx = x;
      Pair128 px = FromNative(x);
      ExpectSame(nx <<= shift, px <<= shift, "<<= (result)", x, shift);
      ExpectSame(nx, px, "<<=", x, shift);
      nx = x;
      px = FromNative(x);
      ExpectSame(nx >>= shift, px >>= shift, ">>= (result)", x, shift);
      ExpectSame(nx, px, ">>=", x, shift);
    }
    for (const Native y : operands) {
      const Pair128 py = FromNative(y);
      Native nx = x;
      Pair128 px = FromNative(x);
      ExpectSame(nx += y, px += py, "+= (result)", x, y);
      ExpectSame(nx, px, "+=", x, y);
      nx = x;
      px = FromNative(x);
      ExpectSame(nx -= y, px -= py, "-= (result)", x, y);
      ExpectSame(nx, px, "-=", x, y);
      nx = x;
      px = FromNative(x);
      ExpectSame(nx |= y, px |= py, "|= (result)", x, y);
      ExpectSame(nx, px, "|=", x, y);
    }
  }
}

}  // namespace
}  // namespace kvadrat

#endif
