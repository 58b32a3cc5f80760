// How the process ends, through the real executable and the failure probe:
// the exit status, the text that shows an escaped failure on standard error,
// and the last write-out of standard output.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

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

const std::string kKvadrat = FileNameOf(KvadratPath());
const std::string kProbe = FileNameOf(FailureProbePath());

// Runs without a usable standard handle: the descriptor is closed, or where a
// closed one does not stay closed, the probe takes the handle away
// (WithClosedStreams). Each run's program is named in its escape text.
struct HandleRun {
  RunOptions options;
  std::string module;
};

HandleRun WithoutHandle(const RunOptions& options, const char* probe_body) {
  const RunOptions run = WithClosedStreams(options, probe_body);
  return {run, FileNameOf(run.executable.empty() ? KvadratPath() : run.executable)};
}

TEST(EscapedFailure, UnusableStandardOutputEndsTheRunBeforeAnyRead) {
  // The one run with the descriptor closed, or without the handle; where a
  // handle's type may be unknown, a run with such a handle too.
  std::vector<const char*> probe_bodies = {"dialogue-without-standard-output"};
  if (kHandlesOfUnknownType) probe_bodies.push_back("dialogue-with-output-of-unknown-type");
  for (const char* probe_body : probe_bodies) {
    const HandleRun run = WithoutHandle(WithInputHeldOpen(OutputTo::kClosed), probe_body);
    const Outcome outcome = RunKvadrat(kAnswer, run.options);
    ASSERT_FALSE(outcome.timed_out);
    EXPECT_EQ(outcome.unread_input, kAnswer);
    EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", run.module, "I/O error 105."));
    EXPECT_EQ(outcome.exit_status, 1);
  }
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
  EXPECT_TRUE(IsEscapeText(outcome.out.substr(report.size()), "EInOutError", kKvadrat,
                           "Invalid numeric input."));
  EXPECT_EQ(outcome.exit_status, 1);
}

class PendingCodeEscapes : public ::testing::TestWithParam<OutputTo> {};

TEST_P(PendingCodeEscapes, AfterTheReportLine) {
  if (GetParam() == OutputTo::kTerminal) SKIP_WITHOUT(kRawTerminal);
  const Outcome outcome = RunKvadrat(kInvalidThenOverflow, WithOutputTo(GetParam()));
  EXPECT_EQ(outcome.out, kPrompt + kOverflowLine);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", kKvadrat, "Invalid numeric input."));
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
  std::string second_line;
  long file_size_limit = -1;  // RLIMIT_FSIZE at the start, when 0 or more
};

void PrintTo(const LostOutputCase& c, std::ostream* os) {
  *os << c.name;
}

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutput, IsShownOnStandardError) {
  const LostOutputCase& c = GetParam();
  if (c.file_size_limit >= 0) SKIP_WITHOUT(kFileSizeLimitIsTheProgramsOwn);
  RunOptions options = WithOutputTo(c.output_to);
  options.file_size_limit = c.file_size_limit;
  const Outcome outcome = RunKvadrat(c.input, options);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", kKvadrat, c.second_line));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.signal, 0);
}

// A pipe whose reader has gone fails the write-out with the target's code for it.
const std::string kReaderGone = "I/O error " + std::to_string(kPipeWithoutReaderCode) + ".";

INSTANTIATE_TEST_SUITE_P(
    Devices, LostOutput,
    ::testing::Values(
        // A pipe holds the whole short run until the end; the last write-out fails.
        LostOutputCase{"AnswerToPipeWithoutReader", kAnswer, OutputTo::kPipeWithoutReader,
                       kReaderGone},
        LostOutputCase{"ReportLineToPipeWithoutReader", "x 1 2\r\n", OutputTo::kPipeWithoutReader,
                       kReaderGone},
        // The write-out before the escape text fails: its failure is shown in
        // place of the escaping one.
        LostOutputCase{"EscapeToPipeWithoutReader", kInvalidThenOverflow,
                       OutputTo::kPipeWithoutReader, kReaderGone},
        // A character device is written at the prompt already: the check after
        // it raises, and so does the report line's.
        LostOutputCase{"FullDevice", kAnswer, OutputTo::kDevFull, "I/O error 112."},
        // The write-out at the end crosses the file-size limit: the bytes up
        // to it are written, the rest is refused (EFBIG), and the system's
        // signal for that does not end the process.
        LostOutputCase{"FileBeyondTheSizeLimit", kAnswer, OutputTo::kFile, "I/O error 223.", 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClosedStandardInput, EachReadRecordsTheCodeAndTheCheckReportsIt) {
  RunOptions options;
  options.input_from = InputFrom::kClosed;
  const Outcome outcome = RunKvadrat("", WithoutHandle(options, "dialogue-without-standard-input").options);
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
  EXPECT_EQ(outcome.out,
            kPrompt + "EInOutError: I/O error " + std::to_string(kConnectionResetCode) + "\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

// Bodies of the failure probe whose allocations fail.
RunOptions Probe(const char* body, OutputTo output_to = OutputTo::kPipe) {
  RunOptions options = WithOutputTo(output_to);
  options.executable = FailureProbePath();
  options.arguments = {body};
  return options;
}

Outcome RunProbe(const char* body) {
  return RunKvadrat("", Probe(body));
}

TEST(ExhaustedMemory, IsReportedOnStandardOutput) {
  SKIP_WITHOUT(kAllocationsFail);
  for (const char* body : {"allocate-enormous", "exhaust-address-space"}) {
    if (!kAddressSpaceExhausts && std::string_view(body) == "exhaust-address-space") {
      GTEST_SKIP() << kAddressSpaceExhausts.missing << " (allocate-enormous ran)";
    }
    const Outcome outcome = RunProbe(body);
    EXPECT_EQ(outcome.out, "EOutOfMemory: Out of memory\r\n") << body;
    EXPECT_EQ(outcome.err, "") << body;
    EXPECT_EQ(outcome.exit_status, 0) << body;
  }
}

// Raising a failure takes no heap memory: a fault with the heap exhausted
// is still reported as itself.
TEST(ExhaustedMemory, ArithmeticFaultIsStillReportedAsItself) {
  SKIP_WITHOUT(kAllocationsFail);
  SKIP_WITHOUT(kAddressSpaceExhausts);
  const Outcome outcome = RunProbe("overflow-with-heap-exhausted");
  EXPECT_EQ(outcome.out, "EOverflow: Floating point overflow\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

TEST(ExhaustedMemory, ReportThatCannotBeWrittenEscapes) {
  SKIP_WITHOUT(kAllocationsFail);
  const Outcome outcome =
      RunKvadrat("", WithClosedStreams(Probe("allocate-enormous", OutputTo::kClosed),
                                       "allocate-enormous-without-standard-output"));
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", kProbe, "I/O error 105."));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(ExhaustedMemory, WhereNothingMayRaiseItIsShownAsEscaped) {
  SKIP_WITHOUT(kAllocationsFail);
  const Outcome outcome = RunProbe("allocate-where-nothing-may-raise");
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(IsEscapeText(outcome.err, "EOutOfMemory", kProbe, "Out of memory."));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(EscapedFailure, ObjectOfAForeignClassShowsItsTypeAndNoMessage) {
  const Outcome outcome = RunProbe("raise-foreign-failure");
  EXPECT_TRUE(IsEscapeText(outcome.err, "kvadrat::probe::ForeignFailure", kProbe, ""));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(EscapedFailure, HardwareFaultWhileReportingEscapes) {
  const Outcome outcome = RunProbe("fault-while-reporting");
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(IsEscapeText(outcome.err, "EOverflow", kProbe, "Floating point overflow."));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.signal, 0);
}

}  // namespace
}  // namespace kvadrat::testing
