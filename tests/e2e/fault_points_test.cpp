// The places where the arithmetic faults, each boundary from both sides: the
// read of a coefficient, its store as a double, the store of the discriminant;
// and on a terminal, that the report follows the overflowing line at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_program.h"

namespace kvadrat::testing {
namespace {

constexpr std::string_view kPrompt = "Zadejte a,b,c:";
const std::string kOverflow = "EOverflow: Floating point overflow\r\n";

struct PointCase {
  const char* name;
  std::string input;
  std::string after_prompt;
};

void PrintTo(const PointCase& c, std::ostream* os) {
  *os << c.name;
}

class FaultPoint : public ::testing::TestWithParam<PointCase> {};

TEST_P(FaultPoint, WritesExactlyTheseBytes) {
  const Outcome outcome = RunKvadrat(GetParam().input);
  EXPECT_EQ(outcome.out, std::string(kPrompt) + GetParam().after_prompt);
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.err, "");
}

std::string CaseName(const ::testing::TestParamInfo<PointCase>& info) {
  return info.param.name;
}

// Up to an exponent of 5119 the digits are scaled and the result may leave the
// extended range inside the read; from 5120 on the value is an infinity, which
// stores without a fault. Below the largest extended value the read succeeds
// and the store faults instead: the same report, raised one step later.
INSTANTIATE_TEST_SUITE_P(
    Reading, FaultPoint,
    ::testing::Values(PointCase{"LastScaledExponent", "1e5119 0 0\r\n", kOverflow},
                      PointCase{"LastScaledExponentNegative", "-1e5119 0 0\r\n", kOverflow},
                      PointCase{"LastScaledExponentInC", "0 1 1e5119\r\n", kOverflow},
                      PointCase{"FirstInfiniteExponentInC", "0 1 1e5120\r\n", "    -Inf\r\n"},
                      PointCase{"JustBeyondTheExtendedRange", "1e4933 0 0\r\n", kOverflow},
                      PointCase{"LargestExtendedValue", "1.18973149535723176502e4932 0 0\r\n",
                                kOverflow},
                      PointCase{"WithinTheExtendedRange", "1e4932 0 0\r\n", kOverflow}),
    CaseName);

// A coefficient faults at its store from 2^1024 - 2^970 on. The first token
// reads as exactly that value, the second as the extended value just below it,
// which rounds to the largest double.
INSTANTIATE_TEST_SUITE_P(
    Storing, FaultPoint,
    ::testing::Values(
        PointCase{"AtTheThreshold", "1.797693134862315808e308 0 0\r\n", kOverflow},
        PointCase{"OneStepBelowTheThreshold", "1.797693134862315807937e308 0 0\r\n",
                  "x =   -0.000\r\n"},
        PointCase{"AtTheThresholdNegative", "-1.797693134862315808e308 0 0\r\n", kOverflow},
        PointCase{"OneStepBelowTheThresholdNegative", "-1.797693134862315807937e308 0 0\r\n",
                  "x =    0.000\r\n"},
        PointCase{"RoundsDownToTheLargestDouble", "1.7976931348623158e308 0 0\r\n",
                  "x =   -0.000\r\n"},
        PointCase{"NextDecimalBeyond", "1.7976931348623159e308 0 0\r\n", kOverflow},
        PointCase{"AtTheThresholdInB", "1 1.797693134862315808e308 0\r\n", kOverflow},
        PointCase{"OneStepBelowInC", "0 1 1.797693134862315807937e308\r\n", "-1.8E+0308\r\n"}),
    CaseName);

// With a = 1 and b = 0 the discriminant is -4c. For c = -(2^1022 - 2^969) it
// is the largest double; for c = -2^1022 it is 2^1024 and faults at its store.
INSTANTIATE_TEST_SUITE_P(
    Discriminant, FaultPoint,
    ::testing::Values(PointCase{"LargestDouble", "1 0 -4.4942328371557893e307\r\n",
                                "x1 =  6.7E+0153\r\nx2 = -6.7E+0153\r\n"},
                      PointCase{"TwoToThe1024", "1 0 -4.49423283715579e307\r\n", kOverflow},
                      PointCase{"NegativeLargestDouble", "1 0 4.4942328371557893e307\r\n",
                                "x1 =   -0.000 + i 6.7E+0153\r\nx2 =   -0.000 - i 6.7E+0153\r\n"},
                      PointCase{"NegativeTwoToThe1024", "1 0 4.49423283715579e307\r\n", kOverflow}),
    CaseName);

// Numbers typed on separate lines: the report comes right after the line
// whose number overflows, the later numbers are never awaited, and there is
// no pause.
struct TypedCase {
  const char* name;
  std::vector<std::string> lines;  // the last one overflows
};

void PrintTo(const TypedCase& c, std::ostream* os) {
  *os << c.name;
}

class TypedLineByLine : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedLineByLine, ReportFollowsTheOverflowingLine) {
  const std::vector<std::string>& lines = GetParam().lines;
  TerminalSession session;
  ASSERT_EQ(session.ReadUntil(kPrompt), kPrompt);
  for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
    session.Send(lines[index]);
    ASSERT_TRUE(session.WaitsForInput());
  }
  session.Send(lines.back());
  EXPECT_EQ(session.ReadUntil(kOverflow), kOverflow);
  EXPECT_TRUE(session.EndsWithoutMoreInput());
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

INSTANTIATE_TEST_SUITE_P(Terminal, TypedLineByLine,
                         ::testing::Values(TypedCase{"StoreOfA", {"1e400\r\n"}},
                                           TypedCase{"ReadOfB", {"1\r\n", "1e5000\r\n"}},
                                           TypedCase{"StoreOfC", {"1\r\n", "2\r\n", "-2e308\r\n"}},
                                           TypedCase{"DiscriminantAfterC",
                                                     {"1\r\n", "1e200\r\n", "1\r\n"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvadrat::testing
