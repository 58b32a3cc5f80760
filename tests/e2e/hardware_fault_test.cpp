// Hardware faults end to end: the failure probe faults on purpose under the
// dialogue's failure handler, which reports the fault's failure object on
// standard output, and the process ends normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "run_program.h"
#include "scratch_directory.h"

namespace kvadrat::testing {
namespace {

struct FaultCase {
  const char* body;
  const char* report;  // the whole of standard output; @ stands for an address
  // What the report needs of the programs under test beyond the fault itself.
  std::vector<Capability> needs = {};
};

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
  for (const Capability& need : GetParam().needs) SKIP_WITHOUT(need);
  RunOptions options;
  options.executable = FailureProbePath();
  options.arguments = {GetParam().body};
  const Outcome outcome = RunKvadrat("", options);
  EXPECT_TRUE(MatchesReport(outcome.out, WithProbeName(GetParam().report))) << outcome.out;
  EXPECT_EQ(outcome.exit_status, 0);
  EXPECT_EQ(outcome.err, "");
}

std::vector<FaultCase> FaultCases() {
  std::vector<FaultCase> cases = {
      {"null-read",
       "EAccessViolation: Access violation at address @"
       " in module 'failure_probe'. Read of address 00000000\r\n",
       {kFaultSyndrome, kNullReadFaults}},
      {"read-only-write",
       "EAccessViolation: Access violation at address @"
       " in module 'failure_probe'. Write of address @\r\n",
       {kReadOnlyPages}},
      // The instruction at address 0 lies in no module; fetching it is no read.
      {"null-call",
       "EAccessViolation: Access violation at address 00000000. Write of address 00000000\r\n"},
      {"stack-overflow", "EStackOverflow: Stack overflow\r\n", {kMainStackOverflowHandled}},
      {"privileged-instruction",
       "EPrivilege: Privileged instruction\r\n",
       {kPrivilegedInstructions}},
      {"undefined-instruction", "EExternalException: External exception C000001D\r\n"},
      {"x87-overflow", "EOverflow: Floating point overflow\r\n"},
      {"x87-invalid-operation", "EInvalidOp: Invalid floating point operation\r\n"},
      {"x87-zero-divide", "EZeroDivide: Floating point division by zero\r\n"},
  };
  // Where a division by zero does not fault, it is not a case.
  if (kIntegerDivisionByZeroFaults) {
    cases.insert(cases.begin() + 3, {"integer-divide-by-zero", "EDivByZero: Division by zero\r\n"});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Probe, HardwareFault, ::testing::ValuesIn(FaultCases()),
                         [](const auto& info) {
                           std::string name = info.param.body;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The module's name in the message is the probe's file name, its control
// bytes shown as '?'.
TEST(AccessViolation, ShowsControlBytesOfTheModuleNameAsQuestionMarks) {
  SKIP_WITHOUT(kControlBytesInFileNames);
  SKIP_WITHOUT(kReadOnlyPages);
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
