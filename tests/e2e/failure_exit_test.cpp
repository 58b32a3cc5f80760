// How the process ends, through the real executable and the failure probe:
// the exit status, the text that shows an escaped failure on standard error,
// and the last write-out of standard output.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_case.h"
#include "escape_text_check.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

const std::string kAnswer = "1 -3 2\r\n\r\n";

// A run whose standard input is a pipe that the test keeps open: a program
// that read beyond what is in it would wait until the run's limit, so ending
// in time shows it did not, and what is still in the pipe at the end was
// never read.
RunOptions WithInputHeldOpen(OutputTo output_to) {
  RunOptions options;
  options.input_from = InputFrom::kPipeHeldOpen;
  options.output_to = output_to;
  return options;
}

RunOptions WithOutputTo(OutputTo output_to) {
  RunOptions options;
  options.output_to = output_to;
  return options;
}

TEST(EscapedFailure, UnusableStandardOutputEndsTheRunBeforeAnyRead) {
  const Outcome outcome = RunKvadrat(kAnswer, WithInputHeldOpen(OutputTo::kClosed));
  ASSERT_FALSE(outcome.timed_out);
  EXPECT_EQ(outcome.unread_input, kAnswer);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", "kvadrat", "I/O error 105."));
  EXPECT_EQ(outcome.exit_status, 1);
}

// Standard output and standard error share one file, so their bytes stand in
// the order they were written.
TEST(EscapedFailure, BufferedOutputIsWrittenOutBeforeTheEscapeText) {
  RunOptions options = WithInputHeldOpen(OutputTo::kFile);
  options.errors_with_output = true;
  const Outcome outcome = RunKvadrat(kInvalidThenOverflow, options);
  ASSERT_FALSE(outcome.timed_out);  // no pause
  const std::string report = kPrompt + kOverflowLine;
  ASSERT_TRUE(outcome.out.starts_with(report)) << outcome.out;
  EXPECT_TRUE(IsEscapeText(outcome.out.substr(report.size()), "EInOutError", "kvadrat",
                           "Invalid numeric input."));
  EXPECT_EQ(outcome.exit_status, 1);
}

class PendingCodeEscapes : public ::testing::TestWithParam<OutputTo> {};

TEST_P(PendingCodeEscapes, AfterTheReportLine) {
  const Outcome outcome = RunKvadrat(kInvalidThenOverflow, WithOutputTo(GetParam()));
  EXPECT_EQ(outcome.out, kPrompt + kOverflowLine);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", "kvadrat", "Invalid numeric input."));
  EXPECT_EQ(outcome.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, PendingCodeEscapes,
                         ::testing::Values(OutputTo::kFile, OutputTo::kPipe, OutputTo::kTerminal),
                         [](const auto& info) {
                           switch (info.param) {
                             case OutputTo::kFile:
                               return "File";
                             case OutputTo::kPipe:
                               return "Pipe";
                             default:
                               return "Terminal";
                           }
                         });

// Output that cannot be delivered is shown as an escaped I/O failure for its
// code, once, and the exit status is 1.
struct LostOutputCase {
  const char* name;
  std::string input;
  OutputTo output_to;
  const char* second_line;
};

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutput, IsShownOnStandardError) {
  const LostOutputCase& c = GetParam();
  const Outcome outcome = RunKvadrat(c.input, WithOutputTo(c.output_to));
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", "kvadrat", c.second_line));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.signal, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LostOutput,
    ::testing::Values(
        // A pipe holds the whole short run until the end; the last write-out fails.
        LostOutputCase{"AnswerToPipeWithoutReader", kAnswer, OutputTo::kPipeWithoutReader,
                       "I/O error 109."},
        LostOutputCase{"ReportLineToPipeWithoutReader", "x 1 2\r\n", OutputTo::kPipeWithoutReader,
                       "I/O error 109."},
        // The write-out before the escape text fails: its failure is shown in
        // place of the escaping one.
        LostOutputCase{"EscapeToPipeWithoutReader", kInvalidThenOverflow,
                       OutputTo::kPipeWithoutReader, "I/O error 109."},
        // A character device is written at the prompt already: the check after
        // it raises, and so does the report line's.
        LostOutputCase{"FullDevice", kAnswer, OutputTo::kDevFull, "I/O error 112."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedStandardInput, EachReadRecordsTheCodeAndTheCheckReportsIt) {
  RunOptions options;
  options.input_from = InputFrom::kClosed;
  const Outcome outcome = RunKvadrat("", options);
  EXPECT_EQ(outcome.out, kPrompt + "EInOutError: I/O error 104\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

// The reset is the read's failure: what came before it is read, and the
// failure is reported by the check after the three reads.
TEST(ResetSocketInput, TheReadReportsTheConnectionReset) {
  RunOptions options;
  options.input_from = InputFrom::kResetSocket;
  const Outcome outcome = RunKvadrat("1 2", options);
  EXPECT_EQ(outcome.out, kPrompt + "EInOutError: I/O error 10054\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

// AddressSanitizer's allocator replaces operator new and ends the process
// itself when an allocation fails, without calling the new-handler.
#if defined(__SANITIZE_ADDRESS__)
#define KVADRAT_ALLOCATOR_REPLACED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KVADRAT_ALLOCATOR_REPLACED 1
#endif
#endif
#ifdef KVADRAT_ALLOCATOR_REPLACED
#define SKIP_WHERE_ALLOCATOR_REPLACED() GTEST_SKIP() << "allocator replaced by the sanitizer"
#else
#define SKIP_WHERE_ALLOCATOR_REPLACED() static_cast<void>(0)
#endif

// Bodies of the failure probe whose allocations fail.
Outcome RunProbe(const char* body, OutputTo output_to = OutputTo::kPipe) {
  RunOptions options = WithOutputTo(output_to);
  options.executable = FailureProbePath();
  options.argument = body;
  return RunKvadrat("", options);
}

TEST(ExhaustedMemory, IsReportedOnStandardOutput) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  for (const char* body : {"allocate-enormous", "exhaust-address-space"}) {
    const Outcome outcome = RunProbe(body);
    EXPECT_EQ(outcome.out, "EOutOfMemory: Out of memory\r\n") << body;
    EXPECT_EQ(outcome.err, "") << body;
    EXPECT_EQ(outcome.exit_status, 0) << body;
  }
}

// Raising a failure takes no heap memory: a fault with the heap exhausted
// is still reported as itself.
TEST(ExhaustedMemory, ArithmeticFaultIsStillReportedAsItself) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  const Outcome outcome = RunProbe("overflow-with-heap-exhausted");
  EXPECT_EQ(outcome.out, "EOverflow: Floating point overflow\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

TEST(ExhaustedMemory, ReportThatCannotBeWrittenEscapes) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  const Outcome outcome = RunProbe("allocate-enormous", OutputTo::kClosed);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", "failure_probe", "I/O error 105."));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(ExhaustedMemory, WhereNothingMayRaiseItIsShownAsEscaped) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  const Outcome outcome = RunProbe("allocate-where-nothing-may-raise");
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(IsEscapeText(outcome.err, "EOutOfMemory", "failure_probe", "Out of memory."));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(EscapedFailure, ObjectOfAForeignClassShowsItsTypeAndNoMessage) {
  const Outcome outcome = RunProbe("raise-foreign-failure");
  EXPECT_TRUE(IsEscapeText(outcome.err, "kvadrat::probe::ForeignFailure", "failure_probe", ""));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(EscapedFailure, HardwareFaultWhileReportingEscapes) {
  const Outcome outcome = RunProbe("fault-while-reporting");
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(IsEscapeText(outcome.err, "EOverflow", "failure_probe", "Floating point overflow."));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.signal, 0);
}

}  // namespace
}  // namespace kvadrat::testing
