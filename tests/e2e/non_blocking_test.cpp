// Standard streams that someone sharing them has made non-blocking: a read
// that finds no data yet waits for it or for the end, and a write that finds
// no room waits for room. The program answers as on a blocking stream, every
// byte delivered in order, and none of it is an I/O error.
#include <gtest/gtest.h>

#include <string>

#include "dialogue_case.h"
#include "run_program.h"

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
  if (c.output_to == OutputTo::kTerminal && RunsUnderWine()) GTEST_SKIP() << kWineConsole;
  if (c.open_files_limit >= 0 && RunsUnderEmulator()) {
    GTEST_SKIP() << "the emulator is what is started, and it opens files of its own";
  }
  if (c.open_files_limit >= 0 && kSanitizerRuntime) {
    GTEST_SKIP() << "the sanitizers' runtime opens files of its own at the start";
  }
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

}  // namespace
}  // namespace kvadrat::testing
