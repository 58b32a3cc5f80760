#include "decimal/parse_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "arithmetic/extended.h"
#include "decimal/scale_by_power_of_ten.h"
#include "extended_printing.h"
#include "failures/fault_failures.h"
#include "platform/faults.h"

namespace kvadrat {
namespace {

using namespace std::string_view_literals;

constexpr ExtendedBits kPlusZero{0x0000, 0};
constexpr ExtendedBits kMinusZero{0x8000, 0};
constexpr ExtendedBits kPlusInfinity{0x7FFF, kIntegerBit};
constexpr ExtendedBits kMinusInfinity{0xFFFF, kIntegerBit};

class ParseNumberTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetArithmetic(); }
};

TEST_F(ParseNumberTest, SyntaxAcceptsOnlyWholeNumbers) {
  constexpr std::string_view kValid[] = {"0",    "7",    "+7",      "-7",    ".",   "-.",
                                         "+.",   "e5",   "-e5",     "5.",    ".5",  "1.e1",
                                         "1e+2", "1E-2", "-2.5e+0", "00012", "1e0", "12.34E+56",
                                         "+.e7", "1e05", "-0.0e-0"};
  // Among them a NUL, a DEL, a no-break space and a UTF-8 superscript one.
  constexpr std::string_view kInvalid[] = {
      "",   "+",   "-",    "1e",  "1e+", "1e-", "-e",    "e",     "++1",   "+-1",     "1.2.3",
      "..", "1..", "0x10", "$10", "$1F", "Inf", "NaN",   "1d3",   "1,5",   "1e2.5",   "1e2e3",
      "1-", "1+2", "e+",   " 1",  "1 ",  "1\t", "1\0"sv, "\1771", "1\240", "\302\271"};
  for (std::string_view text : kValid) EXPECT_TRUE(ParseNumber(text).valid) << '"' << text << '"';
  for (std::string_view text : kInvalid) {
    const ParsedNumber number = ParseNumber(text);
    EXPECT_FALSE(number.valid) << '"' << text << '"';
    EXPECT_EQ(number.value.Bits(), kPlusZero) << '"' << text << '"';
  }
}

struct ValueCase {
  std::string text;
  ExtendedBits expected;
};

// Expected patterns come from exact rational arithmetic outside this program:
// the exactly representable values, and the correctly rounded powers of ten
// where one rounding is all the scaling does.
TEST_F(ParseNumberTest, ValuesMatchExactEvaluation) {
  const ValueCase kCases[] = {
      {"1", {0x3FFF, kIntegerBit}},
      {"-3", {0xC000, 0xC000000000000000}},
      {"5.", {0x4001, 0xA000000000000000}},
      {".5", {0x3FFE, kIntegerBit}},
      {"1.e1", {0x4002, 0xA000000000000000}},
      {"1e+2", {0x4005, 0xC800000000000000}},
      {"-2.5e+0", {0xC000, 0xA000000000000000}},
      {"12.5e-1", {0x3FFF, 0xA000000000000000}},
      // 19 digits are still exact.
      {"9999999999999999999", {0x403E, 0x8AC7230489E7FFFF}},
      {"0000000000000000000000000000000000000000000000000000000000000007",
       {0x4001, 0xE000000000000000}},
      // Single roundings: 1/10, 1/100, 123456/1000, 1/10^27.
      {"0.1", {0x3FFB, 0xCCCCCCCCCCCCCCCD}},
      {"1E-2", {0x3FF8, 0xA3D70A3D70A3D70A}},
      {"123.456", {0x4005, 0xF6E978D4FDF3B646}},
      {"1e-27", {0x3FA5, 0x9E74D1B791E07E48}},
      // 10^27 is the largest exact power; 10^28, 10^32, 10^512 and 10^4096 are
      // single factors and so correctly rounded.
      {"1e27", {0x4058, 0xCECB8F27F4200F3A}},
      {"1e28", {0x405C, 0x813F3978F8940984}},
      {"1e32", {0x4069, 0x9DC5ADA82B70B59E}},
      {"1e512", {0x46A3, 0xE319A0AEA60E91C7}},
      {"1e4096", {0x7525, 0xC46052028A20979B}},
      // The exponent counts after the fraction digits: n = 4933 - 1.
      {"0.1e4933", {0x7FFE, 0xD72CB2A95C7EF6CD}},
      {"1e00000000000000000000000000000000000000000000000000000000000002",
       {0x4005, 0xC800000000000000}},
  };
  for (const ValueCase& c : kCases) {
    const ParsedNumber number = ParseNumber(c.text);
    EXPECT_TRUE(number.valid) << c.text;
    EXPECT_EQ(number.value.Bits(), c.expected) << c.text;
  }
}

// Patterns computed by exact rational arithmetic that follows the reading
// algorithm step by step: a rounding after each product and each sum of the
// digit accumulation, and after each of the up to three scaling factors.
TEST_F(ParseNumberTest, ValuesFollowDigitAccumulationAndScalingOrder) {
  const ValueCase kCases[] = {
      // 20 digits: D * 10 and + 7 round twice; the correctly rounded value
      // would end in ...E64B.
      {"67071635982607948077", {0x4040, 0xE8B394642FE9E64C}},
      {"43237829919098460414", {0x4040, 0x9602E84E90A7B63F}},
      // 2^64 + 1 ties to even.
      {"18446744073709551617", {0x403F, kIntegerBit}},
      // 64 bytes, the longest token.
      {std::string(64, '1'), {0x40D0, 0xACDC8D971C46CD30}},
      {"-1234567890123456789012345678901234567890123456789012345678901.2",
       {0xC0C6, 0xC4AD9230EF592FD6}},
      // 10^24, then 10^64, then 10^512; correctly rounded would end in ...FB28.
      {"1e600", {0x47C8, 0x8EB39714297EFB27}},
      {"1e-600", {0x3835, 0xE5A04AA62B553E9B}},
      {"1e4932", {0x7FFE, 0xD72CB2A95C7EF6CD}},
      // Below the normal range: denormal or zero, without a fault.
      {"1e-4940", {0x0000, 0x0000000663278E62}},
      {"5e-4940", {0x0000, 0x0000001FEFC5C7EB}},
      {"1e-4950", {0x0000, 0x0000000000000003}},
      {"1e-5000", kPlusZero},
  };
  for (const ValueCase& c : kCases) {
    const ParsedNumber number = ParseNumber(c.text);
    EXPECT_TRUE(number.valid) << c.text;
    EXPECT_EQ(number.value.Bits(), c.expected) << c.text;
  }
}

// The reading algorithm one operation at a time: every digit a product and a
// sum, then the scaling, then the sign.
Extended ReadStepByStep(bool negative, std::string_view mantissa, int exponent) {
  Extended digits;
  int fraction_digits = 0;
  bool after_point = false;
  for (const char c : mantissa) {
    if (c == '.') {
      after_point = true;
      continue;
    }
    digits = digits * FromInteger(10) + FromInteger(c - '0');
    fraction_digits += after_point ? 1 : 0;
  }
  const Extended magnitude =
      IsZero(digits) ? digits : ScaleByPowerOfTen(digits, exponent - fraction_digits);
  return negative ? -magnitude : magnitude;
}

// Where exact accumulation ends depends on the digits, not on the point:
// mantissas of every length up to the token's, leading zeros, the point
// anywhere, around the 2^63 bound of exact integers.
TEST_F(ParseNumberTest, DigitsAndPointAnywhereReadAsTheStepByStepOperations) {
  std::mt19937_64 random(5);
  std::vector<std::string> mantissas = {"922337203685477579",   "9223372036854775799",
                                        "922337203685477580",   "9223372036854775808",
                                        "922337203685477580.7", "92233720368547757.99",
                                        "99999999999999999999", std::string(19, '9') + ".5"};
  while (mantissas.size() < 20'000) {
    std::string digits(random() % 4 == 0 ? random() % 12 : 0, '0');
    const std::size_t length = 1 + random() % (57 - digits.size());
    while (digits.size() < length) digits += static_cast<char>('0' + random() % 10);
    if (random() % 4 != 0) digits.insert(random() % (digits.size() + 1), ".");
    mantissas.push_back(digits);
  }
  for (const std::string& mantissa : mantissas) {
    const bool negative = random() % 2 == 0;
    const int exponent = static_cast<int>(random() % 120) - 60;
    const std::string text = (negative ? "-" : "") + mantissa + "e" + std::to_string(exponent);
    const ParsedNumber number = ParseNumber(text);
    ASSERT_TRUE(number.valid) << text;
    ASSERT_EQ(number.value.Bits(), ReadStepByStep(negative, mantissa, exponent).Bits()) << text;
  }
}

// The digits take shortcuts: exact integer steps while they fit, then
// products alone once a digit can no longer change a sum. Mantissas up to the
// token's 64 bytes must still give the bits of the step-by-step operations.
TEST_F(ParseNumberTest, LongMantissasReadAsTheStepByStepOperations) {
  std::vector<std::string> texts = {"0",
                                    "000",
                                    ".",
                                    "7",
                                    "12.5",
                                    "922337203685477580",
                                    "9223372036854775807",
                                    "9223372036854775808",
                                    "18446744073709551615",
                                    "18446744073709551617",
                                    std::string(64, '9'),
                                    "1" + std::string(63, '0'),
                                    "5" + std::string(40, '0') + "1",
                                    std::string(30, '0') + "123"};
  std::mt19937_64 random(20261215);
  for (int round = 0; round < 20000; ++round) {
    std::string digits(1 + random() % 64, '0');
    for (char& digit : digits) digit = static_cast<char>('0' + random() % 10);
    if (round % 3 == 0) digits[random() % digits.size()] = '.';
    texts.push_back(digits);
  }
  for (const std::string& text : texts) {
    const ParsedNumber number = ParseNumber(text);
    ASSERT_TRUE(number.valid) << text;
    ASSERT_EQ(number.value.Bits(), ReadStepByStep(false, text, 0).Bits()) << text;
  }
}

TEST_F(ParseNumberTest, TotalExponentEdges) {
  const ValueCase kCases[] = {
      {"0e5119", kPlusZero},
      // Digits that are all zero read as zero, however large the exponent.
      {"0e5120", kPlusZero},
      {"-0e9999", kMinusZero},
      {"000.000e4294967296", kPlusZero},
      {"e9999", kPlusZero},
      {"1e5120", kPlusInfinity},
      {"0.1e5121", kPlusInfinity},
      {"-1e9999", kMinusInfinity},
      {"1e4294967296", kPlusInfinity},
      {"1e" + std::string(62, '9'), kPlusInfinity},
      {"1e-5120", kPlusZero},
      {"-1e-5120", kMinusZero},
      {"1000e-5121", kPlusZero},
      {"1e-4294967296", kPlusZero},
      {"1e-" + std::string(61, '9'), kPlusZero},
      {".", kPlusZero},
      {"-.", kMinusZero},
      {"-0", kMinusZero},
      {"e5", kPlusZero},
  };
  for (const ValueCase& c : kCases) {
    const ParsedNumber number = ParseNumber(c.text);
    EXPECT_TRUE(number.valid) << c.text;
    EXPECT_EQ(number.value.Bits(), c.expected) << c.text;
  }
}

std::string_view overflowing_text;

void ParseOverflowingText() {
  ParseNumber(overflowing_text);
}

// Total exponents below 5120 are scaled, and a result beyond the extended
// range faults inside the read.
TEST_F(ParseNumberTest, ScalingBeyondExtendedRangeOverflows) {
  platform::InstallFaultHandlers();
  constexpr std::string_view kOverflowing[] = {"1e5000", "1e4933",          "-1e4933",
                                               "2e4932", "1000000000e5110", "99e5117"};
  for (std::string_view text : kOverflowing) {
    overflowing_text = text;
    std::string class_name = "no failure";
    try {
      RunWithFaultsAsFailures(ParseOverflowingText);
    } catch (const Exception& failure) {
      class_name = failure.ClassName();
    }
    EXPECT_EQ(class_name, "EOverflow") << text;
  }
  platform::RemoveFaultHandlers();
}

}  // namespace
}  // namespace kvadrat
