// Hardware faults end to end: the failure probe faults on purpose under the
// dialogue's failure handler, which reports the fault's failure object on
// standard output, and the process ends normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "run_program.h"
#include "scratch_directory.h"

namespace kvadrat::testing {
namespace {

struct FaultCase {
  const char* body;
  const char* report;  // the whole of standard output; @ stands for an address
  // Why the report cannot hold while the probe runs under qemu, if so.
  const char* not_under_qemu = nullptr;
  // Why it cannot hold under wine, if so.
  const char* not_under_wine = nullptr;
  // Why it cannot hold in the web build under Node.js, if so.
  const char* not_under_node = nullptr;
};

// qemu-user builds the register state of an aarch64 signal handler without
// the fault syndrome, the only record of whether an access read or wrote.
constexpr const char* kNoFaultSyndrome = "the emulator passes no fault syndrome to the handler";

// Wine 8 raises no STATUS_STACK_OVERFLOW for the main thread's stack: when the
// stack runs into its last page, wine reports "stack overflow" itself and
// ends the process with status 1.
constexpr const char* kWineEndsOnStackOverflow =
    "wine ends the process itself when the stack overflows";

// WebAssembly memory begins at address 0 and has no pages closed to any
// access, and no instruction is privileged: those bodies fault nowhere.
constexpr const char* kWasmNullReadReads = "WebAssembly memory begins at address 0";
constexpr const char* kWasmMemoryIsOpen = "WebAssembly memory has no pages closed to writing";
constexpr const char* kWasmNoPrivilegedInstructions = "WebAssembly has no privileged instructions";

// The report with the probe's own file name in place of failure_probe.
std::string WithProbeName(std::string report) {
  const std::string placeholder = "'failure_probe'";
  const std::size_t at = report.find(placeholder);
  if (at == std::string::npos) return report;
  return report.replace(at, placeholder.size(), "'" + FileNameOf(FailureProbePath()) + "'");
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

// Whether text is report with each @ replaced by 8 to 16 upper-case
// hexadecimal digits.
bool MatchesReport(std::string_view text, std::string_view report) {
  for (char expected : report) {
    if (expected != '@') {
      if (text.empty() || text.front() != expected) return false;
      text.remove_prefix(1);
      continue;
    }
    std::size_t digits = 0;
    while (digits < text.size() && IsHexDigit(text[digits])) ++digits;
    if (digits < 8 || digits > 16) return false;
    text.remove_prefix(digits);
  }
  return text.empty();
}

void PrintTo(const FaultCase& c, std::ostream* os) {
  *os << c.body;
}

class HardwareFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(HardwareFault, BecomesTheReportLine) {
  const bool under_qemu = RunsUnderEmulator() && !RunsUnderWine() && !RunsUnderNode();
  if (GetParam().not_under_qemu != nullptr && under_qemu) GTEST_SKIP() << GetParam().not_under_qemu;
  if (GetParam().not_under_wine != nullptr && RunsUnderWine()) {
    GTEST_SKIP() << GetParam().not_under_wine;
  }
  if (GetParam().not_under_node != nullptr && RunsUnderNode()) {
    GTEST_SKIP() << GetParam().not_under_node;
  }
  RunOptions options;
  options.executable = FailureProbePath();
  options.arguments = {GetParam().body};
  const Outcome outcome = RunKvadrat("", options);
  EXPECT_TRUE(MatchesReport(outcome.out, WithProbeName(GetParam().report))) << outcome.out;
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.err, "");
}

const FaultCase kFaultCases[] = {
    {"null-read",
     "EAccessViolation: Access violation at address @"
     " in module 'failure_probe'. Read of address 00000000\r\n",
     kNoFaultSyndrome, nullptr, kWasmNullReadReads},
    {"read-only-write",
     "EAccessViolation: Access violation at address @"
     " in module 'failure_probe'. Write of address @\r\n",
     nullptr, nullptr, kWasmMemoryIsOpen},
    // The instruction at address 0 lies in no module; fetching it is no read.
    {"null-call",
     "EAccessViolation: Access violation at address 00000000. Write of address 00000000\r\n"},
#if defined(__x86_64__)  // an aarch64 division by zero yields 0 without a fault
    {"integer-divide-by-zero", "EDivByZero: Division by zero\r\n"},
#endif
    {"stack-overflow", "EStackOverflow: Stack overflow\r\n", nullptr, kWineEndsOnStackOverflow},
    {"privileged-instruction", "EPrivilege: Privileged instruction\r\n", nullptr, nullptr,
     kWasmNoPrivilegedInstructions},
    {"undefined-instruction", "EExternalException: External exception C000001D\r\n"},
    {"x87-overflow", "EOverflow: Floating point overflow\r\n"},
    {"x87-invalid-operation", "EInvalidOp: Invalid floating point operation\r\n"},
    {"x87-zero-divide", "EZeroDivide: Floating point division by zero\r\n"},
};

INSTANTIATE_TEST_SUITE_P(Probe, HardwareFault, ::testing::ValuesIn(kFaultCases),
                         [](const auto& info) {
                           std::string name = info.param.body;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The module's name in the message is the probe's file name, its control
// bytes shown as '?'.
TEST(AccessViolation, ShowsControlBytesOfTheModuleNameAsQuestionMarks) {
  if (RunsUnderWine()) GTEST_SKIP() << "Windows file names hold no control characters";
  if (RunsUnderNode()) GTEST_SKIP() << kWasmMemoryIsOpen;
  const ScratchDirectory scratch;
  RunOptions options;
  options.executable = scratch.CopyExecutable(FailureProbePath(), "failure\nprobe\x1b");
  options.arguments = {"read-only-write"};
  const Outcome outcome = RunKvadrat("", options);
  EXPECT_TRUE(MatchesReport(outcome.out,
                            "EAccessViolation: Access violation at address @"
                            " in module 'failure?probe?'. Write of address @\r\n"))
      << outcome.out;
  EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
}  // namespace kvadrat::testing
