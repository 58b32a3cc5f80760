// The places where the arithmetic faults, each boundary from both sides: the
// read of a coefficient, its store as a double, the store of the discriminant;
// and on a terminal, that the report follows the overflowing line at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogue_case.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

// Up to an exponent of 5119 the digits are scaled and the result may leave the
// extended range inside the read; from 5120 on the value is an infinity, which
// stores without a fault. Below the largest extended value the read succeeds
// and the store faults instead: the same report, raised one step later.
INSTANTIATE_TEST_SUITE_P(
    ReadingFaultPoint, Dialogue,
    ::testing::Values(DialogueCase{"LastScaledExponent", "1e5119 0 0\r\n", kOverflowLine},
                      DialogueCase{"LastScaledExponentNegative", "-1e5119 0 0\r\n", kOverflowLine},
                      DialogueCase{"LastScaledExponentInC", "0 1 1e5119\r\n", kOverflowLine},
                      DialogueCase{"FirstInfiniteExponentInC", "0 1 1e5120\r\n", "    -Inf\r\n"},
                      DialogueCase{"JustBeyondTheExtendedRange", "1e4933 0 0\r\n", kOverflowLine},
                      DialogueCase{"LargestExtendedValue", "1.18973149535723176502e4932 0 0\r\n",
                                   kOverflowLine},
                      DialogueCase{"WithinTheExtendedRange", "1e4932 0 0\r\n", kOverflowLine}),
    CaseName);

// A coefficient faults at its store from 2^1024 - 2^970 on. The first token
// reads as exactly that value, the second as the extended value just below it,
// which rounds to the largest double.
INSTANTIATE_TEST_SUITE_P(
    StoringFaultPoint, Dialogue,
    ::testing::Values(
        DialogueCase{"AtTheThreshold", "1.797693134862315808e308 0 0\r\n", kOverflowLine},
        DialogueCase{"OneStepBelowTheThreshold", "1.797693134862315807937e308 0 0\r\n",
                     "x =   -0.000\r\n"},
        DialogueCase{"AtTheThresholdNegative", "-1.797693134862315808e308 0 0\r\n", kOverflowLine},
        DialogueCase{"OneStepBelowTheThresholdNegative", "-1.797693134862315807937e308 0 0\r\n",
                     "x =    0.000\r\n"},
        DialogueCase{"RoundsDownToTheLargestDouble", "1.7976931348623158e308 0 0\r\n",
                     "x =   -0.000\r\n"},
        DialogueCase{"NextDecimalBeyond", "1.7976931348623159e308 0 0\r\n", kOverflowLine},
        DialogueCase{"AtTheThresholdInB", "1 1.797693134862315808e308 0\r\n", kOverflowLine},
        DialogueCase{"OneStepBelowInC", "0 1 1.797693134862315807937e308\r\n", "-1.8E+0308\r\n"}),
    CaseName);

// With a = 1 and b = 0 the discriminant is -4c. For c = -(2^1022 - 2^969) it
// is the largest double; for c = -2^1022 it is 2^1024 and faults at its store.
INSTANTIATE_TEST_SUITE_P(
    DiscriminantFaultPoint, Dialogue,
    ::testing::Values(
        DialogueCase{"LargestDouble", "1 0 -4.4942328371557893e307\r\n",
                     "x1 =  6.7E+0153\r\nx2 = -6.7E+0153\r\n"},
        DialogueCase{"TwoToThe1024", "1 0 -4.49423283715579e307\r\n", kOverflowLine},
        DialogueCase{"NegativeLargestDouble", "1 0 4.4942328371557893e307\r\n",
                     "x1 =   -0.000 + i 6.7E+0153\r\nx2 =   -0.000 - i 6.7E+0153\r\n"},
        DialogueCase{"NegativeTwoToThe1024", "1 0 4.49423283715579e307\r\n", kOverflowLine}),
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
  SKIP_WITHOUT(kRawTerminal);
  const std::vector<std::string>& lines = GetParam().lines;
  TerminalSession session;
  ASSERT_EQ(session.ReadUntil(kPrompt), kPrompt);
  for (std::size_t index = 0; index + 1 < lines.size(); ++index) {
    session.Send(lines[index]);
    ASSERT_TRUE(session.WaitsForInput());
  }
  session.Send(lines.back());
  EXPECT_EQ(session.ReadUntil(kOverflowLine), kOverflowLine);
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
