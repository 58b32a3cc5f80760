// The dialogue end to end: standard input bytes in, exact standard output
// bytes and exit status out, through the real executable.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_case.h"
#include "run_program.h"

namespace kvadrat::testing {

// Feeds a fixed string of input bytes to the real program and compares what comes back byte for
// byte. The body runs once for each row of the tables below, which group the rows by how input is
// parsed, which result lines appear and where arithmetic faults. A row holds only its input and
// the text after the prompt; the prompt, exit status 0 and an empty standard error are demanded
// here for all of them. A run that should end otherwise therefore needs a test of its own. The
// last test stands outside the tables and checks a run that ends on a report line.
TEST_P(Dialogue, WritesTheseBytes) {
  const DialogueCase& c = GetParam();
  // One run supplies all three values checked below. The checks are EXPECT, not ASSERT, so when
  // the output differs, the exit status and standard error are still compared and help to explain
  // it.
  const Outcome outcome = RunKvadrat(c.input);
  // Piped input is not echoed, so the answer follows the prompt on the same line: for "1 -3 2" the
  // output begins "Zadejte a,b,c:x1 =    2.000". On a console the typed text and its line end
  // stand between the two.
  EXPECT_EQ(outcome.out, kPrompt + c.after_prompt);
  // Holds for report lines too: "1e400 0 0" prints the overflow line and still exits with 0. Only
  // a failure that escapes the handler, as with "x 1e400 1", gives 1, so such an input cannot be a
  // row here.
  EXPECT_EQ(outcome.exit_status, 0);
  // Report lines belong to standard output; standard error is for the text of an escaped failure.
  EXPECT_EQ(outcome.err, "");
}

namespace {

// Roots of 1 -3 2: the discriminant is 9 - 8 = 1, so (3 + 1) / 2 = 2 comes first and (3 - 1) / 2 =
// 1 second. The row 2 -6 4 has the same roots, (6 + 2) / 4 and (6 - 2) / 4.
const std::string kTwoAndOne = "x1 =    2.000\r\nx2 =    1.000\r\n";
const std::string k70Digits(70, '1');
// Runs of blanks and a line much longer than one read of the input.
const std::string kLongBlankRun = std::string(1 << 20, ' ') + "\t\r\n\v\f";
// 3 << 19 is 1,572,864 bytes. The letter is deliberate: an x read as a coefficient gives the
// invalid input line, so the expected roots show that the rest of the line after the third number
// is discarded unparsed.
const std::string kLongLine(3 << 19, 'x');

// How the bytes of standard input become the coefficients.
INSTANTIATE_TEST_SUITE_P(InputFormat, Dialogue, ::testing::Values(
    DialogueCase{"OneLine", "1 -3 2\r\n\r\n", kTwoAndOne},
    DialogueCase{"LinearWhenAIsZero", "0 2 -4\r\n", "   2.000\r\n"},
    DialogueCase{"NumbersOnSeparateLines", "1\r\n-3\r\n2\r\n", kTwoAndOne},
    DialogueCase{"ExtraTokensDiscarded", "1 -3 2 4 5\r\n", kTwoAndOne},
    DialogueCase{"ControlBytesAreBlanks", std::string("\t1\0-3 2\r\n", 9), kTwoAndOne},
    DialogueCase{"CrWithoutLfDoesNotEndTheLine", "1 -3 2\r4\n", kTwoAndOne},
    DialogueCase{"StreamEndsAfterThirdNumber", "1 -3 2", kTwoAndOne},
    DialogueCase{"EmptyInputReadsZeros", "", "kazde x\r\n"},
    DialogueCase{"MissingNumberReadsZero", "1 2\r\n", "x1 =    0.000\r\nx2 =   -2.000\r\n"},
    DialogueCase{"ByteTwentySixEndsInput", "1 2\x1a" "3\r\n", "x1 =    0.000\r\nx2 =   -2.000\r\n"},
    DialogueCase{"LongBlankRunsBetweenNumbers",
                 kLongBlankRun + "1" + kLongBlankRun + "-3" + kLongBlankRun + "2\r\n", kTwoAndOne},
    DialogueCase{"ByteTwentySixAfterLongBlankRun", kLongBlankRun + "\x1a" "1 -3 2\r\n", "kazde x\r\n"},
    DialogueCase{"LongLinesAfterNumbers", "1 -3 2 " + kLongLine + "\r\n" + kLongLine + "\r\n", kTwoAndOne},
    DialogueCase{"DecimalCommaIsInvalid", "1,5 2 3\r\n", kInvalidLine},
    DialogueCase{"InvalidTokenWaitsForTheOtherTwo", "x\r\n1 2\r\n", kInvalidLine},
    DialogueCase{"LonePointsAndBareExponent", ". -. e5\r\n", "kazde x\r\n"},
    DialogueCase{"PointForms", "5. .5 1.e1\r\n", "x1 =   -0.050 + i   1.413\r\nx2 =   -0.050 - i   1.413\r\n"},
    DialogueCase{"ExponentForms", "1e+2 1E-2 -2.5e+0\r\n", "x1 =    0.158\r\nx2 =   -0.158\r\n"},
    DialogueCase{"LoneSign", "+ 1 2\r\n", kInvalidLine},
    DialogueCase{"ExponentWithoutDigits", "1e 1 2\r\n", kInvalidLine},
    DialogueCase{"SignThenExponent", "-e 1 2\r\n", kInvalidLine},
    DialogueCase{"TwoSigns", "++1 1 2\r\n", kInvalidLine},
    DialogueCase{"TwoPoints", "1.2.3 1 2\r\n", kInvalidLine},
    DialogueCase{"Hexadecimal", "0x10 1 2\r\n", kInvalidLine},
    DialogueCase{"DollarHexadecimal", "$10 1 2\r\n", kInvalidLine},
    DialogueCase{"Infinity", "Inf 1 2\r\n", kInvalidLine},
    DialogueCase{"NotANumber", "NaN 1 2\r\n", kInvalidLine},
    DialogueCase{"OtherExponentLetter", "1d3 1 2\r\n", kInvalidLine},
    DialogueCase{"ByteAbove127", "1\xe9 1 2\r\n", kInvalidLine},
    DialogueCase{"SeventyDigitsSplitAfterSixtyFour", k70Digits + " 0\r\n",
                 "x1 =    0.000\r\nx2 =   -0.000\r\n"},
    DialogueCase{"NegativeZeroCountsAsZero", "-0 1 2\r\n", "  -2.000\r\n"},
    DialogueCase{"TinyCoefficientBecomesZero", "1e-400 2 4\r\n", "  -2.000\r\n"},
    DialogueCase{"OverflowAtTheStore", "1e400 0 0\r\n", kOverflowLine},
    DialogueCase{"OverflowInsideTheRead", "1e5000 1 1\r\n", kOverflowLine},
    DialogueCase{"LargestExponentBelowInfinityReadsZero", "0e5119 1 1\r\n", "  -1.000\r\n"},
    DialogueCase{"ZeroDigitsStayZeroAtAnyExponent", "0e5120 1 1\r\n", "  -1.000\r\n"},
    DialogueCase{"HugeExponentReadsInfinity", "1e5120 1 1\r\n", kInvalidOpLine},
    DialogueCase{"NegativeInfinity", "0 1 -1e9999\r\n", "    +Inf\r\n"},
    DialogueCase{"VeryNegativeExponentReadsZero", "1e-5000 2 4\r\n", "  -2.000\r\n"},
    DialogueCase{"ExponentCountsAtFullValue", "0 1 1e4294967296\r\n", "    -Inf\r\n"}),
    CaseName);

// The result lines of the two cases.
INSTANTIATE_TEST_SUITE_P(EquationCases, Dialogue, ::testing::Values(
    DialogueCase{"LinearRoot", "0 2 -3\r\n", "   1.500\r\n"},
    DialogueCase{"NoSolution", "0 0 5\r\n", "zadne x\r\n"},
    DialogueCase{"EverySolution", "0 0 0\r\n", "kazde x\r\n"},
    DialogueCase{"LinearNegativeZero", "0 5 0\r\n", "  -0.000\r\n"},
    DialogueCase{"LinearPositiveZero", "0 -5 0\r\n", "   0.000\r\n"},
    DialogueCase{"TwoRealRoots", "1 -3 2\r\n", kTwoAndOne},
    DialogueCase{"DivisionByTwoA", "2 -6 4\r\n", kTwoAndOne},
    DialogueCase{"DoubleRoot", "1 2 1\r\n", "x =   -1.000\r\n"},
    DialogueCase{"ComplexRoots", "1 2 5\r\n", "x1 =   -1.000 + i   2.000\r\nx2 =   -1.000 - i   2.000\r\n"},
    DialogueCase{"ComplexRootsNegativeA", "-1 2 -5\r\n",
                 "x1 =    1.000 + i  -2.000\r\nx2 =    1.000 - i  -2.000\r\n"},
    DialogueCase{"ComplexNegativeZeroRealPart", "1 0 1\r\n",
                 "x1 =   -0.000 + i   1.000\r\nx2 =   -0.000 - i   1.000\r\n"},
    DialogueCase{"DoubleRootNegativeZero", "2 0 0\r\n", "x =   -0.000\r\n"},
    DialogueCase{"DoubleRootPositiveZero", "-2 0 0\r\n", "x =    0.000\r\n"},
    DialogueCase{"WiderThanTheField", "0 1 -123456789\r\n", "123456789.000\r\n"},
    DialogueCase{"ExponentForm", "0 1e-30 -1e10\r\n", " 1.0E+0040\r\n"},
    DialogueCase{"DiscriminantTooSmallForADouble", "1 1e-170 0\r\n", "x =   -0.000\r\n"},
    DialogueCase{"DiscriminantBeyondTheDoubleRange", "1 1e200 1\r\n", kOverflowLine}),
    CaseName);

// Where the arithmetic faults, and where it does not.
INSTANTIATE_TEST_SUITE_P(ArithmeticFaults, Dialogue, ::testing::Values(
    DialogueCase{"NegativeBeyondDoubleAtStore", "-2e308 1 1\r\n", kOverflowLine},
    DialogueCase{"JustBeyondLargestDouble", "1.8e308 0 0\r\n", kOverflowLine},
    DialogueCase{"LargestDoubleStores", "1.7976931348623157e308 0 0\r\n", "x =   -0.000\r\n"},
    DialogueCase{"FourAStaysExtended", "1e308 0 0\r\n", "x =   -0.000\r\n"},
    DialogueCase{"DiscriminantNegativeBeyondRange", "1e200 0 1e200\r\n", kOverflowLine},
    DialogueCase{"SquareOfBJustBeyond", "1 1e155 0\r\n", kOverflowLine},
    DialogueCase{"SquareOfBJustWithin", "1 1e154 0\r\n", "x1 = -1.6E+0137\r\nx2 = -1.0E+0154\r\n"},
    DialogueCase{"TinyACoefficientGivesEverySolution", "1e-400 0 0\r\n", "kazde x\r\n"},
    DialogueCase{"QuotientBeyondDoubleRange", "0 1e-300 1e300\r\n", "-1.0E+0600\r\n"},
    DialogueCase{"InfinityOverInfinity", "0 1e9999 1e9999\r\n", kInvalidOpLine},
    DialogueCase{"InfiniteCGivesMinusInf", "0 1 1e9999\r\n", "    -Inf\r\n"},
    DialogueCase{"InfiniteBGivesNegativeZero", "0 1e9999 5\r\n", "  -0.000\r\n"},
    DialogueCase{"InfiniteATimesZero", "1e9999 0 0\r\n", kInvalidOpLine},
    DialogueCase{"InfiniteAImaginaryPart", "1e9999 1 1\r\n", kInvalidOpLine},
    DialogueCase{"InfiniteBFirstRoot", "1 1e9999 1\r\n", kInvalidOpLine},
    DialogueCase{"NegativeInfiniteBSecondRoot", "1 -1e9999 1\r\n", "x1 =     +Inf\r\n" + kInvalidOpLine},
    DialogueCase{"InfiniteCComplex", "1 1 1e9999\r\n",
                 "x1 =   -0.500 + i    +Inf\r\nx2 =   -0.500 - i    +Inf\r\n"},
    DialogueCase{"NegativeInfiniteCReal", "1 0 -1e9999\r\n", "x1 =     +Inf\r\nx2 =     -Inf\r\n"}),
    CaseName);

// The same line is typed at a terminal in the console tests, where the program must end without a
// second Enter.
TEST(DialogueEnd, NoPauseAfterAReportLine) {
  // The second line would be the pause; after a report it stays unread, and
  // the program ends without waiting for it.
  const Outcome outcome = RunKvadrat("x 1 2\r\n");
  // The report line carries its own CR LF, so this also rules out any result line or further byte
  // after it.
  EXPECT_EQ(outcome.out, kPrompt + kInvalidLine);
  // Here 1 and 2 are valid, so the invalid x is the only failure and is handled; were one of them
  // to overflow, the pending invalid input would escape and the status would be 1.
  EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
}  // namespace kvadrat::testing
