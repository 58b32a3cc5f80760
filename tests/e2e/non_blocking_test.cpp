// Standard streams that someone sharing them has made non-blocking: a read
// that finds no data yet waits for it or for the end, and a write that finds
// no room waits for room. The program answers as on a blocking stream, every
// byte delivered in order, and none of it is an I/O error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue_case.h"
#include "run_program.h"
#include "scratch_directory.h"

namespace kvadrat::testing {
namespace {

const std::string kTwoAndOne = "x1 =    2.000\r\nx2 =    1.000\r\n";
// Two complex roots of 36-digit parts: 194 bytes of output, a full buffer of
// 128 bytes and then the rest, each more than the nearly full pipe has room for.
const std::string kWideRootsInput = "1 -2e35 2e70\r\n\r\n";
const std::string kWideRoots =
    "x1 = 99999999999999996900000000000000000.000 + i100000000000000011300000000000000000.000\r\n"
    "x2 = 99999999999999996900000000000000000.000 - i100000000000000011300000000000000000.000\r\n";

struct NonBlockingCase {
  const char* name;
  std::string input;
  InputFrom input_from;
  OutputTo output_to;
  std::string after_prompt;
  int open_files_limit = -1;  // RLIMIT_NOFILE at the start, when 0 or more
};

void PrintTo(const NonBlockingCase& c, std::ostream* os) {
  *os << c.name;
}

RunOptions Streams(InputFrom input_from, OutputTo output_to, bool errors_with_output = false) {
  RunOptions options;
  options.input_from = input_from;
  options.output_to = output_to;
  options.errors_with_output = errors_with_output;
  return options;
}

class NonBlocking : public ::testing::TestWithParam<NonBlockingCase> {};

TEST_P(NonBlocking, WaitsAndWritesEveryByte) {
  const NonBlockingCase& c = GetParam();
  if (c.output_to == OutputTo::kTerminal) SKIP_WITHOUT(kRawTerminal);
  if (c.open_files_limit >= 0) SKIP_WITHOUT(kDescriptorLimitIsTheProgramsOwn);
  RunOptions options = Streams(c.input_from, c.output_to);
  options.open_files_limit = c.open_files_limit;
  const Outcome outcome = RunKvadrat(c.input, options);
  EXPECT_EQ(outcome.out, kPrompt + c.after_prompt);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, NonBlocking,
    ::testing::Values(
        NonBlockingCase{"LateInput", "1 -3 2\r\n\r\n", InputFrom::kLateNonBlockingPipe,
                        OutputTo::kPipe, kTwoAndOne},
        NonBlockingCase{"LateEndOfInput", "", InputFrom::kLateNonBlockingPipe, OutputTo::kPipe,
                        "kazde x\r\n"},
        // The prompt is on the terminal before the wait.
        NonBlockingCase{"LateInputWithATerminal", "1 -3 2\r\n\r\n", InputFrom::kLateNonBlockingPipe,
                        OutputTo::kTerminal, kTwoAndOne},
        NonBlockingCase{"OutputIntoANearlyFullPipe", kWideRootsInput, InputFrom::kPipe,
                        OutputTo::kNearlyFullNonBlockingPipe, kWideRoots},
        NonBlockingCase{"BothAtOnce", kWideRootsInput, InputFrom::kLateNonBlockingPipe,
                        OutputTo::kNearlyFullNonBlockingPipe, kWideRoots},
        // With no descriptor allowed, poll() refuses to watch even one.
        NonBlockingCase{"BothWithNoDescriptorAllowed", kWideRootsInput,
                        InputFrom::kLateNonBlockingPipe, OutputTo::kNearlyFullNonBlockingPipe,
                        kWideRoots, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Standard error shares the nearly full pipe: the report line fits in the
// room, the escape text after it does not, and arrives whole all the same,
// as on a pipe that never runs full.
TEST(NonBlockingErrors, EscapeTextWaitsForRoom) {
  const std::string input = "x 1e400 1\r\n";
  const Outcome ordinary = RunKvadrat(input, Streams(InputFrom::kPipe, OutputTo::kPipe, true));
  ASSERT_TRUE(ordinary.out.starts_with(kPrompt + kOverflowLine + "Exception EInOutError"))
      << ordinary.out;
  const Outcome outcome =
      RunKvadrat(input, Streams(InputFrom::kPipe, OutputTo::kNearlyFullNonBlockingPipe, true));
  EXPECT_EQ(outcome.out, ordinary.out);
  EXPECT_EQ(outcome.exit_status, 1);
}

// A read that finds no data waits in the system until data or the end comes,
// rather than being made again and again meanwhile: of its reads of standard
// input, as strace sees them, at most one finds the pipe empty before the
// data comes (none when the program starts after it), and at most one more
// between the data and the end.
TEST(NonBlockingInput, IsWaitedForNotPolled) {
  if (!kTracedCallsAreTheProgramsOwn) GTEST_SKIP() << "the reads are wine's own";
  const ScratchDirectory scratch;
  const std::filesystem::path trace = scratch.Path() / "trace";
  const std::filesystem::path script = scratch.Path() / "traced";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "exec strace -f -qq -o '" << trace.string()
                        << "' -e signal=none -e trace=read -P \"$(readlink /proc/$$/fd/0)\""
                        << " $KVADRAT_TEST_LAUNCHER '" << KvadratPath() << "'\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  RunOptions options = Streams(InputFrom::kLateNonBlockingPipe, OutputTo::kPipe);
  options.executable = script;
  options.host_program = true;
  const Outcome outcome = RunKvadrat("1 -3 2\r\n\r\n", options);
  ASSERT_EQ(outcome.out, kPrompt + kTwoAndOne) << outcome.err;
  std::ifstream lines(trace);
  int empty_reads = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("EAGAIN") != std::string::npos) ++empty_reads;
  }
  EXPECT_LE(empty_reads, 2);
}

}  // namespace
}  // namespace kvadrat::testing
