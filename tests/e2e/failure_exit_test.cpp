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

// Runs without a usable standard handle: natively the descriptor is closed;
// under wine, which never leaves a process without one (kWineHasNoClosedHandle),
// the probe takes the handle away (WithoutHandleUnderWine). Each run's program
// is named in its escape text.
struct HandleRun {
  RunOptions options;
  std::string module;
};

HandleRun WithoutHandle(const RunOptions& options, const char* windows_body) {
  const RunOptions run = WithoutHandleUnderWine(options, windows_body);
  return {run, FileNameOf(run.executable.empty() ? KvadratPath() : run.executable)};
}

TEST(EscapedFailure, UnusableStandardOutputEndsTheRunBeforeAnyRead) {
  // Natively the one run with the descriptor closed; under wine no handle at
  // all, and a handle whose type cannot be determined.
  std::vector<const char*> windows_bodies = {"dialogue-without-standard-output"};
  if (RunsUnderWine()) windows_bodies.push_back("dialogue-with-output-of-unknown-type");
  for (const char* windows_body : windows_bodies) {
    const HandleRun run = WithoutHandle(WithInputHeldOpen(OutputTo::kClosed), windows_body);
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
  if (GetParam() == OutputTo::kTerminal && RunsUnderWine()) GTEST_SKIP() << kWineConsole;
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
  const char* second_line;
  // Where Windows reports the failure with a code of its own; wine gives 233
  // (ERROR_PIPE_NOT_CONNECTED) for a pipe whose reader has gone.
  const char* second_line_under_wine = nullptr;
  long file_size_limit = -1;  // RLIMIT_FSIZE at the start, when 0 or more
};

void PrintTo(const LostOutputCase& c, std::ostream* os) {
  *os << c.name;
}

class LostOutput : public ::testing::TestWithParam<LostOutputCase> {};

TEST_P(LostOutput, IsShownOnStandardError) {
  const LostOutputCase& c = GetParam();
  if (c.file_size_limit >= 0 && RunsUnderWine()) {
    GTEST_SKIP() << "the limit would hold for wine's own files too";
  }
  RunOptions options = WithOutputTo(c.output_to);
  options.file_size_limit = c.file_size_limit;
  const Outcome outcome = RunKvadrat(c.input, options);
  const char* const second_line =
      RunsUnderWine() && c.second_line_under_wine != nullptr ? c.second_line_under_wine
                                                             : c.second_line;
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", kKvadrat, second_line));
  EXPECT_EQ(outcome.exit_status, 1);
  EXPECT_EQ(outcome.signal, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LostOutput,
    ::testing::Values(
        // A pipe holds the whole short run until the end; the last write-out fails.
        LostOutputCase{"AnswerToPipeWithoutReader", kAnswer, OutputTo::kPipeWithoutReader,
                       "I/O error 109.", "I/O error 233."},
        LostOutputCase{"ReportLineToPipeWithoutReader", "x 1 2\r\n", OutputTo::kPipeWithoutReader,
                       "I/O error 109.", "I/O error 233."},
        // The write-out before the escape text fails: its failure is shown in
        // place of the escaping one.
        LostOutputCase{"EscapeToPipeWithoutReader", kInvalidThenOverflow,
                       OutputTo::kPipeWithoutReader, "I/O error 109.", "I/O error 233."},
        // A character device is written at the prompt already: the check after
        // it raises, and so does the report line's.
        LostOutputCase{"FullDevice", kAnswer, OutputTo::kDevFull, "I/O error 112."},
        // The write-out at the end crosses the file-size limit: the bytes up
        // to it are written, the rest is refused (EFBIG), and the system's
        // signal for that does not end the process.
        LostOutputCase{"FileBeyondTheSizeLimit", kAnswer, OutputTo::kFile, "I/O error 223.",
                       nullptr, 20}),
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
  // Wine hands a Unix socket over as a pipe, and its reset as the code of a
  // pipe whose other end is not connected.
  const char* const code = RunsUnderWine() ? "233" : "10054";
  EXPECT_EQ(outcome.out, kPrompt + "EInOutError: I/O error " + code + "\r\n");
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
  options.arguments = {body};
  return RunKvadrat("", options);
}

// Wine marks every page of a reservation one by one, so the Windows probe's
// way of using up the address space (reserving all of it) takes far longer
// than a run may.
constexpr const char* kWineCannotExhaustAddressSpace =
    "wine takes far too long to reserve the whole address space";

TEST(ExhaustedMemory, IsReportedOnStandardOutput) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  for (const char* body : {"allocate-enormous", "exhaust-address-space"}) {
    if (RunsUnderWine() && std::string_view(body) == "exhaust-address-space") {
      GTEST_SKIP() << kWineCannotExhaustAddressSpace << " (allocate-enormous ran)";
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
  SKIP_WHERE_ALLOCATOR_REPLACED();
  if (RunsUnderWine()) GTEST_SKIP() << kWineCannotExhaustAddressSpace;
  const Outcome outcome = RunProbe("overflow-with-heap-exhausted");
  EXPECT_EQ(outcome.out, "EOverflow: Floating point overflow\r\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

TEST(ExhaustedMemory, ReportThatCannotBeWrittenEscapes) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
  const Outcome outcome = RunsUnderWine() || RunsUnderNode()
                              ? RunProbe("allocate-enormous-without-standard-output")
                              : RunProbe("allocate-enormous", OutputTo::kClosed);
  EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", kProbe, "I/O error 105."));
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST(ExhaustedMemory, WhereNothingMayRaiseItIsShownAsEscaped) {
  SKIP_WHERE_ALLOCATOR_REPLACED();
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
