// The arithmetic module through its interface, whichever backend is built:
// exact bits of the results where rounding, denormals, NaNs and signed zeros
// make the difference.
#include "arithmetic/extended.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "extended_printing.h"
#include "support/extended_values.h"

namespace kvadrat {
namespace {

using testing::QuietNaN;

// Each case builds operands from raw 80-bit patterns or small integers, runs one arithmetic
// operation and checks the exact result. Results are mostly compared as bits, because comparing
// values could not tell -0 from +0 or one NaN from another. The two tables hold named cases that a
// loop walks, while ordering and repeated multiplication by ten have tests of their own. The
// fixture resets the arithmetic settings before each test, and the expected bits depend on that.
Extended X(std::uint16_t sign_exponent, std::uint64_t significand) {
  return Extended::FromBits({sign_exponent, significand});
}

Extended One() {
  return FromInteger(1);
}
// The exponent field is biased by 0x3FFF, so 0x3FFE means 2^-1. The leading 1 of the significand
// is stored explicitly and must be supplied.
Extended Half() {
  return X(0x3FFE, kIntegerBit);
}
Extended Two() {
  return FromInteger(2);
}
// 2^-16382, the least normal value.
Extended LeastNormal() {
  // Exponent field 0 has this same scale, so the pattern with field 0 and the integer bit set has
  // an equal value.
  return X(0x0001, kIntegerBit);
}

class ExtendedTest : public ::testing::Test {
 protected:
  // The expected bits hold only with rounding to nearest and a 64-bit significand, so settings
  // left by an earlier test must not carry over.
  void SetUp() override { ResetArithmetic(); }
};

TEST_F(ExtendedTest, OperationsRoundOnceToExtended) {
  EXPECT_EQ((FromInteger(10) - FromInteger(2)).Bits(), FromInteger(8).Bits());
  EXPECT_EQ((FromInteger(10) / FromInteger(4)).Bits(), Widen(2.5).Bits());
  EXPECT_TRUE(FromInteger(1) < FromInteger(2));
  // Equal operands check that the comparison is strict.
  EXPECT_FALSE(FromInteger(2) < FromInteger(2));
}

struct ExtendedCase {
  const char* name;
  // A function rather than a stored result, so the operation runs inside the test, after the
  // reset, and not while the table is being initialized.
  Extended (*compute)();
  ExtendedBits expected;
};

// For 1, the last significand bit is worth 2^-63. Exponent 0x3FBF gives 2^-64, exactly half of
// that, so the even neighbour wins; adding 0x80 to its significand adds 2^-120 and breaks the tie
// upward. Denormals count in fixed units: 5 units / 2 is 2.5 and goes to 2, while 7 / 2 is 3.5 and
// goes to 4. The root of 3 units, 3 * 2^-16445, is about 1.2247 * 2^-8222, a normal number with
// exponent field 0x1FE1.
const ExtendedCase kExtendedCases[] = {
    // Sums: ties to even at the 64th bit, a sticky bit far below, exact
    // cancellation, signed zeros.
    {"1 + 2^-64 ties down to even",
     [] { return One() + X(0x3FBF, kIntegerBit); },
     {0x3FFF, kIntegerBit}},
    {"(1 + 2^-63) + 2^-64 ties up to even",
     [] { return X(0x3FFF, kIntegerBit | 1) + X(0x3FBF, kIntegerBit); },
     {0x3FFF, kIntegerBit | 2}},
    {"1 + (2^-64 + 2^-120) rounds up",
     [] { return One() + X(0x3FBF, kIntegerBit | 0x80); },
     {0x3FFF, kIntegerBit | 1}},
    {"1 - (2^-64 + 2^-120) rounds down",
     [] { return One() - X(0x3FBF, kIntegerBit | 0x80); },
     {0x3FFE, 0xFFFFFFFFFFFFFFFF}},
    {"(1 + 2^-63) - 1 is exact",
     [] { return X(0x3FFF, kIntegerBit | 1) - One(); },
     {0x3FC0, kIntegerBit}},
    {"x - x is +0", [] { return -Two() - -Two(); }, {0x0000, 0}},
    {"-0 + -0 is -0", [] { return -FromInteger(0) + -FromInteger(0); }, {0x8000, 0}},
    {"-0 - +0 is -0", [] { return -FromInteger(0) - FromInteger(0); }, {0x8000, 0}},
    // Products and quotients round once.
    {"(2^64 - 1)^2",
     [] { return X(0x403E, ~std::uint64_t{0}) * X(0x403E, ~std::uint64_t{0}); },
     {0x407E, 0xFFFFFFFFFFFFFFFE}},
    {"2 / 3", [] { return Two() / FromInteger(3); }, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
    {"-1 / 3", [] { return -One() / FromInteger(3); }, {0xBFFD, 0xAAAAAAAAAAAAAAAB}},
    // Below the normal range: denormals rounded to nearest, ties to even.
    {"Least normal / 2", [] { return LeastNormal() / Two(); }, {0x0000, 0x4000000000000000}},
    {"3 units / 2 ties to 2", [] { return X(0x0000, 3) / Two(); }, {0x0000, 2}},
    {"5 units / 2 ties to 2", [] { return X(0x0000, 5) / Two(); }, {0x0000, 2}},
    {"7 units / 2 ties to 4", [] { return X(0x0000, 7) * Half(); }, {0x0000, 4}},
    {"Just below the least normal rounds up to it",
     [] { return X(0x0001, 0xFFFFFFFFFFFFFFFF) * Half(); },
     {0x0001, kIntegerBit}},
    {"Denormal sum reaching the normal range",
     [] { return X(0x0000, 0x7FFFFFFFFFFFFFFF) + X(0x0000, 1); },
     {0x0001, kIntegerBit}},
    {"Pseudo-denormal operand is its value",
     [] { return X(0x0000, kIntegerBit) + FromInteger(0); },
     {0x0001, kIntegerBit}},
    {"Pseudo-denormal times 1",
     [] { return X(0x0000, kIntegerBit | 5) * One(); },
     {0x0001, kIntegerBit | 5}},
    // Quiet NaNs pass through: the larger significand, then the positive one.
    {"NaN + 1", [] { return QuietNaN(true, 7) + One(); }, {0xFFFF, 0xC000000000000007}},
    {"1 - NaN keeps the NaN's sign",
     [] { return One() - QuietNaN(true, 7); },
     {0xFFFF, 0xC000000000000007}},
    {"NaN * larger NaN",
     [] { return QuietNaN(false, 1) * QuietNaN(true, 2); },
     {0xFFFF, 0xC000000000000002}},
    {"NaN / NaN of the same significand",
     [] { return QuietNaN(true, 1) / QuietNaN(false, 1); },
     {0x7FFF, 0xC000000000000001}},
    // Square roots.
    {"Root of 2", [] { return SquareRoot(Two()); }, {0x3FFF, 0xB504F333F9DE6484}},
    {"Root of a denormal", [] { return SquareRoot(X(0x0000, 3)); }, {0x1FE1, 0x9CC470A0490973E8}},
    {"Root of -0", [] { return SquareRoot(-FromInteger(0)); }, {0x8000, 0}},
    // Rounding to an integer, ties to even, the sign kept.
    {"Round 0.5", [] { return RoundToInteger(Half()); }, {0x0000, 0}},
    {"Round -0.5", [] { return RoundToInteger(-Half()); }, {0x8000, 0}},
    {"Round 1.5", [] { return RoundToInteger(Widen(1.5)); }, {0x4000, kIntegerBit}},
    {"Round -2.5", [] { return RoundToInteger(Widen(-2.5)); }, {0xC000, kIntegerBit}},
    {"Round 2^63 - 1/2",
     [] { return RoundToInteger(X(0x403D, 0xFFFFFFFFFFFFFFFF)); },
     {0x403E, kIntegerBit}},
    {"Round a denormal", [] { return RoundToInteger(X(0x0000, 1)); }, {0x0000, 0}},
    // Exact conversions.
    {"Least subnormal double",
     [] { return Widen(std::numeric_limits<double>::denorm_min()); },
     {0x3BCD, kIntegerBit}},
    {"Quiet NaN double",
     [] { return Widen(std::numeric_limits<double>::quiet_NaN()); },
     {0x7FFF, 0xC000000000000000}},
    {"Least int32",
     [] { return FromInteger(std::numeric_limits<std::int32_t>::min()); },
     {0xC01E, kIntegerBit}},
};

TEST_F(ExtendedTest, ResultsHaveTheUnitsBits) {
  for (const ExtendedCase& c : kExtendedCases) {
    // A mismatch does not stop the loop, so the case name is needed to tell which rows failed.
    EXPECT_EQ(c.compute().Bits(), c.expected) << c.name;
  }
}

struct DoubleCase {
  const char* name;
  // Can be a plain value because the array is built inside the test body; only the rounding in the
  // loop is under test.
  Extended value;
  std::uint64_t expected;
};

// A normal double keeps 52 fraction bits of the 63, so the low 11 bits are dropped and 0x400 is
// exactly half a unit. Thus 0x400 stays at the even 1, 0xC00 is 1.5 units and goes to 2, and 0x401
// is just past half and goes to 1. In the NaN, 0x800 is the lowest bit kept, so it arrives as bit
// 0.
TEST_F(ExtendedTest, RoundingToDoubleTiesToEven) {
  const DoubleCase cases[] = {
      {"1 + 2^-53 ties down", X(0x3FFF, kIntegerBit | 0x400), 0x3FF0000000000000},
      {"1 + 3 * 2^-53 ties up", X(0x3FFF, kIntegerBit | 0xC00), 0x3FF0000000000002},
      {"1 + 2^-53 + 2^-63 rounds up", X(0x3FFF, kIntegerBit | 0x401), 0x3FF0000000000001},
      {"2^-1075 ties to zero", X(0x3BCC, kIntegerBit), 0},
      {"-3 * 2^-1075 ties to -2 units", X(0xBBCD, 0xC000000000000000), 0x8000000000000002},
      {"Just below 2^-1022 rounds up to it", X(0x3C00, 0xFFFFFFFFFFFFFFFF), 0x0010000000000000},
      {"Negative quiet NaN", QuietNaN(true, 0x800), 0xFFF8000000000001},
  };
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(RoundToDouble(c.value)), c.expected) << c.name;
  }
}

TEST_F(ExtendedTest, ComparisonOrdersValuesAcrossPatterns) {
  // Same value as the least normal number under a different pattern, so an ordering based on the
  // raw bits alone would separate them.
  const Extended pseudo_denormal = X(0x0000, kIntegerBit);
  EXPECT_FALSE(-FromInteger(0) < FromInteger(0));
  // Neither zero is less than the other, which makes them equal despite their different signs.
  EXPECT_FALSE(FromInteger(0) < -FromInteger(0));
  EXPECT_TRUE(X(0x8000, 1) < FromInteger(0));
  // One denormal unit apart, the closest two values can be here.
  EXPECT_TRUE(X(0x0000, 0x7FFFFFFFFFFFFFFF) < pseudo_denormal);
  EXPECT_FALSE(pseudo_denormal < LeastNormal());
  EXPECT_FALSE(LeastNormal() < pseudo_denormal);
  // Minus infinity lies below the finite value of largest magnitude, and ordering them raises no
  // fault.
  EXPECT_TRUE(-X(0x7FFF, kIntegerBit) < -X(0x7FFE, ~std::uint64_t{0}));
  EXPECT_TRUE(-Two() < -One());
}

// The product is exact while 7 * 5^count fits in 64 bits, up to count 26. From 27 on roundings
// accumulate, so multiplying once by a power of ten could end in different bits. The largest
// value, 7 * 10^200, is far inside the range, so nothing overflows.
TEST_F(ExtendedTest, RepeatedMultiplicationByTenRoundsEachProduct) {
  Extended stepwise = FromInteger(7);
  for (int count = 0; count < 200; ++count) {
    // Checked before the next multiplication, so count 0 must return the value unchanged.
    EXPECT_EQ(MultiplyByTenRepeatedly(FromInteger(7), count).Bits(), stepwise.Bits()) << count;
    stepwise = stepwise * FromInteger(10);
  }
}

}  // namespace
}  // namespace kvadrat
