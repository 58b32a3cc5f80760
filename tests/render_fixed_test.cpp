#include "decimal/render_fixed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace kvadrat {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

class RenderFixedTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetArithmetic(); }

  static std::string Render(Extended value, int width = 8, int decimals = 3) {
    char text[kMaxRenderedLength];
    const std::size_t length = RenderFixed(value, width, decimals, text);
    EXPECT_LE(length, kMaxRenderedLength);
    return std::string(text, length);
  }
};

// An integer below 2^64 as an exact extended value.
Extended FromUnsigned(std::uint64_t n) {
  if (n == 0) return Extended::FromBits({0, 0});
  const int shift = __builtin_clzll(n);
  return Extended::FromBits({static_cast<std::uint16_t>(kExponentBias + 63 - shift), n << shift});
}

struct DoubleCase {
  double value;
  const char* text;
};

// Width 8 and 3 decimals, the way the program writes every number; a decimal
// value stands for the nearest double.
TEST_F(RenderFixedTest, RendersProgramFormat) {
  const DoubleCase cases[] = {
      {2.0, "   2.000"},
      {-0.5, "  -0.500"},
      {1234.5678, "1234.568"},
      {0.0005, "   0.001"},
      {-0.0004, "  -0.000"},
      {-0.0, "  -0.000"},
      {0.0, "   0.000"},
      // Exact ties go away from zero.
      {0.0625, "   0.063"},
      {-0.0625, "  -0.063"},
      // The carry reaches the integer part, and adds a digit to it.
      {0.9995, "   1.000"},
      {9.9996, "  10.000"},
      {-999.9996, "-1000.000"},
      // The nearest double lies below the tie; above it.
      {99.9995, "  99.999"},
      {123.4565, " 123.457"},
      {1e-20, "   0.000"},
      // Longer than the width: written whole.
      {1e14, "100000000000000.000"},
      {1e20, "100000000000000000000.000"},
      // 18 significant digits, then zeros.
      {0x1p70, "1180591620717411300000.000"},
      // The carry digit gives 19 significant digits.
      {1.2e36, "1199999999999999962000000000000000000.000"},
      // The largest double below 2^120 is the largest one in the fixed form.
      {std::nextafter(0x1p120, 0.0), "1329227995784915725000000000000000000.000"},
      {0x1p120, " 1.3E+0036"},
      {1e40, " 1.0E+0040"},
      {-1.5e40, "-1.5E+0040"},
      {-3.7e300, "-3.7E+0300"},
      // Rounding to the shown digits carries into a new leading digit.
      {9.96e40, " 1.0E+0041"},
      // m = 11.6: the shown digits are rounded, not cut.
      {1.16e41, " 1.2E+0041"},
      {1.14e41, " 1.1E+0041"},
      {kInfinity, "    +Inf"},
      {-kInfinity, "    -Inf"},
      {std::numeric_limits<double>::quiet_NaN(), "     Nan"},
  };
  for (const DoubleCase& c : cases) {
    EXPECT_EQ(Render(Widen(c.value)), c.text) << c.value;
  }
}

struct FormatCase {
  double value;
  int width;
  int decimals;
  const char* text;
};

TEST_F(RenderFixedTest, RendersOtherWidthsAndDecimals) {
  const FormatCase cases[] = {
      // No decimals: no point, and the units digit is rounded.
      {2.5, 0, 0, "3"},
      {-2.5, 0, 0, "-3"},
      {0.4, 5, 0, "    0"},
      {3.14159265, 12, 5, "     3.14159"},
      {1.0 / 3.0, 0, 17, "0.33333333333333331"},
      // Digits after the 17th decimal of a value below 1 read 0.
      {1.0 / 3.0, 0, 20, "0.33333333333333331000"},
      {4.0 / 3.0, 0, 20, "1.33333333333333326000"},
      {0x1p-10, 0, 12, "0.000976562500"},
      // Non-finite values are padded but never cut.
      {kInfinity, 2, 3, "+Inf"},
      {-kInfinity, 6, 0, "  -Inf"},
      {std::numeric_limits<double>::quiet_NaN(), 10, 3, "       Nan"},
      // The exponent form shows width - 8 digits, between 2 and 18.
      {1e40, 0, 3, " 1.0E+0040"},
      {1e40, 9, 3, " 1.0E+0040"},
      {1e40, 11, 3, " 1.00E+0040"},
      {1e40, 26, 3, " 1.00000000000000003E+0040"},
      {1e40, 30, 3, "     1.00000000000000003E+0040"},
      {1.16e41, 12, 3, " 1.160E+0041"},
      // Shown digits start at the carry digit and are rounded at g(N - 1).
      {1.23456e41, 12, 3, " 1.235E+0041"},
      {1.23449e41, 12, 3, " 1.234E+0041"},
      {1.5996e41, 12, 3, " 1.600E+0041"},
      {1.5e41, 9, 3, " 1.5E+0041"},
      {-1.55e41, 8, 3, "-1.6E+0041"},
      {9.9996e40, 12, 3, " 1.000E+0041"},
      {9.9994e40, 12, 3, " 9.999E+0040"},
      // A negative count of decimals always chooses the exponent form.
      {2.0, 8, -1, " 2.0E+0000"},
      {0.0625, 8, -1, " 6.3E-0002"},
      {-9.96, 8, -1, "-1.0E+0001"},
      {0.0, 8, -1, " 0.0E+0000"},
      {-0.0, 8, -1, "-0.0E+0000"},
      {1e-300, 12, -5, " 1.000E-0300"},
      {kInfinity, 8, -1, "    +Inf"},
  };
  for (const FormatCase& c : cases) {
    EXPECT_EQ(Render(Widen(c.value), c.width, c.decimals), c.text)
        << c.value << " width " << c.width << " decimals " << c.decimals;
  }
}

TEST_F(RenderFixedTest, CapsWidthAndDecimalsAndNeverExceedsTheLongestText) {
  EXPECT_EQ(Render(Widen(2.0), 1000, 3), std::string(250, ' ') + "2.000");
  EXPECT_EQ(Render(Widen(2.0), 300, 300), std::string(37, ' ') + "2." + std::string(216, '0'));
  // The longest fixed form: a sign, 37 integer digits, a point and 216 decimals.
  const std::string longest = Render(Widen(-std::nextafter(0x1p120, 0.0)), 255, 1000);
  EXPECT_EQ(longest, "-1329227995784915725000000000000000000." + std::string(216, '0'));
  EXPECT_EQ(longest.size(), kMaxRenderedLength);
  EXPECT_EQ(Render(Widen(1e300), 1000, -1), std::string(229, ' ') + " 1.00000000000000005E+0300");
}

struct BitsCase {
  std::uint16_t sign_exponent;
  std::uint64_t significand;
  int decimals;
  int width;
  const char* text;
};

// Values only the extended format holds, and patterns the unit refuses; the
// arithmetic runs with faults trapping, so any fault would end the test.
TEST_F(RenderFixedTest, RendersEveryExtendedPattern) {
  const BitsCase cases[] = {
      // The smallest denormal, about 3.645 * 10^-4951.
      {0x0000, 1, 3, 8, "   0.000"},
      {0x8000, 1, 3, 8, "  -0.000"},
      {0x0000, 1, -1, 8, " 3.6E-4951"},
      {0x0000, 1, -1, 26, " 3.64519953188247460E-4951"},
      // The largest denormal and the pseudo-denormal of the same exponent.
      {0x0000, kIntegerBit - 1, -1, 26, " 3.36210314311209351E-4932"},
      {0x0000, kIntegerBit, -1, 26, " 3.36210314311209351E-4932"},
      {0x8000, kIntegerBit, 3, 8, "  -0.000"},
      // The largest finite value, about 1.18973 * 10^4932.
      {0x7FFE, ~std::uint64_t{0}, 3, 8, " 1.2E+4932"},
      {0xFFFE, ~std::uint64_t{0}, 3, 26, "-1.18973149535723177E+4932"},
      // 2^64 - 1 has more digits than the digit string keeps.
      {0x403E, ~std::uint64_t{0}, 0, 8, "18446744073709551600"},
      // Infinities, NaNs, pseudo-infinities, pseudo-NaNs and unnormals.
      {0x7FFF, kIntegerBit, 3, 8, "    +Inf"},
      {0xFFFF, kIntegerBit, 3, 8, "    -Inf"},
      {0xFFFF, kIntegerBit | kIntegerBit >> 1, 3, 8, "     Nan"},
      {0x7FFF, kIntegerBit | 1, -1, 8, "     Nan"},
      {0x7FFF, 0, 3, 8, "     Nan"},
      {0x7FFF, kIntegerBit >> 1, 3, 8, "     Nan"},
      {0x3FFF, kIntegerBit >> 1, 3, 8, "     Nan"},
      {0x8001, 1, 3, 8, "     Nan"},
  };
  for (const BitsCase& c : cases) {
    EXPECT_EQ(Render(Extended::FromBits({c.sign_exponent, c.significand}), c.width, c.decimals),
              c.text)
        << std::hex << c.sign_exponent << " " << c.significand;
  }
}

// The text of an exact decimal: whole units and a fraction of millionths,
// rounded half away from zero to 3 decimals.
std::string ExactThreeDecimals(bool negative, std::uint64_t units, std::uint64_t millionths) {
  std::uint64_t thousandths = units * 1000 + (millionths + 500) / 1000;
  std::string text = std::to_string(thousandths % 1000);
  text.insert(0, 3 - text.size(), '0');
  text = std::to_string(thousandths / 1000) + "." + text;
  if (negative) text.insert(0, "-");
  if (text.size() < 8) text.insert(0, 8 - text.size(), ' ');
  return text;
}

// Multiples of 1/64 have at most 6 decimals, so every tie at the third decimal
// is exact and must go away from zero.
TEST_F(RenderFixedTest, SixtyFourthsMatchExactDecimalRounding) {
  for (std::int32_t i = -64 * 1000; i < 64 * 20000; i += 3) {
    const std::uint64_t n = static_cast<std::uint64_t>(i < 0 ? -i : i);
    const std::string expected = ExactThreeDecimals(i < 0, n / 64, n % 64 * 15625);
    const Extended value = FromInteger(i) / FromInteger(64);
    ASSERT_EQ(Render(value), expected) << i << "/64";
  }
}

// Integers of up to 18 digits are written exactly.
TEST_F(RenderFixedTest, IntegersUpToEighteenDigitsAreExact) {
  std::uint64_t state = 0x9E3779B97F4A7C15;
  std::uint64_t bound = 1;
  for (int i = 0; i < 18 * 1000; ++i) {
    bound = i % 18 == 0 ? 10 : bound * 10;  // 10^1 ... 10^18 in turn
    state = state * 6364136223846793005 + 1442695040888963407;
    const std::uint64_t n = (state >> 1) % bound;
    ASSERT_EQ(Render(FromUnsigned(n), 0, 1), std::to_string(n) + ".0") << n;
  }
}

}  // namespace
}  // namespace kvadrat
