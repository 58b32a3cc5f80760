// System-call faults injected into the real executable with strace: every read
// of standard input and every write of standard output that a clean run makes
// is failed in turn, once with each of EIO, ENOSPC, EPIPE and EBADF, with
// standard output on a file, a pipe and a terminal. Whatever fails, the
// process ends by itself with status 0 or 1, what reaches standard output is
// only bytes the program meant to write, in their order, and the failure is
// shown where the program shows failures: its report line, or the escape text
// on standard error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dialogue_case.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

const std::string kInOutInvalidNumericInput = "Invalid numeric input";

struct Scenario {
  const char* name;
  std::string_view input;
  // A failed read's code is replaced by the code of an invalid token read
  // after it, and only the last code recorded before a check is reported.
  bool invalid_token;
};

const Scenario kScenarios[] = {
    {"RealRoots", "1 -3 2\r\n\r\n", false},
    {"ComplexRoots", "1 2 5\r\n\r\n", false},
    // Two complex roots whose parts have 36 digits: 194 bytes of output, so a
    // file or a pipe gets a full buffer of 128 bytes, then the rest.
    {"WideComplexRoots", "1 -2e35 2e70\r\n\r\n", false},
    {"InvalidNumber", "x 1 2\r\n", true},
    {"Overflow", "1e400 0 0\r\n", false},
    // The overflow is reported, then the pending invalid number escapes: the
    // write-out before the escape text is a write of its own.
    {"InvalidThenOverflow", "x 1e400 1\r\n", true},
    // No line for the pause: the pause's line skip reads the end of input.
    {"PauseReadsEnd", "1 -3 2\r\n", false},
};

struct Device {
  const char* name;
  OutputTo output_to;
};

const Device kDevices[] = {
    {"File", OutputTo::kFile}, {"Pipe", OutputTo::kPipe}, {"Terminal", OutputTo::kTerminal}};

void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}
void PrintTo(const Device& device, std::ostream* out) {
  *out << device.name;
}

// An error number by strace's name for it, and the code the program
// translates it to.
struct Fault {
  const char* error_name;
  std::int32_t code;
};

const Fault kFaults[] = {{"EIO", 1117}, {"ENOSPC", 112}, {"EPIPE", 109}, {"EBADF", 6}};
// A read that fails because the writer of a pipe has gone is the end of input.
constexpr std::int32_t kBrokenPipe = 109;

enum class CallKind { kRead, kWrite };

const char* SyscallName(CallKind kind) {
  return kind == CallKind::kRead ? "read" : "write";
}

// One read of standard input or write of standard output, as strace shows it.
struct Call {
  CallKind kind;
  long result;  // bytes read or written, or -1
  bool injected;
};

struct TracedOutcome {
  Outcome outcome;
  std::vector<Call> calls;
};

RunOptions OutputOn(OutputTo output_to) {
  RunOptions options;
  options.output_to = output_to;
  return options;
}

std::string FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string candidate = directory + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Runs kvadrat under strace through a small script, the executable that the
// runs of run_program.h start with its one argument: strace's -P keeps only
// the calls on whatever standard input and standard output are, so the
// numbers in an injection's when= count those calls alone, whatever else
// the executable (a sanitizer's runtime, say) reads or writes. Under an
// emulator its command goes between strace and kvadrat: the emulator makes
// one call on the two streams for each of the program's. The script becomes
// strace, and strace starts kvadrat in the same process group: a run that
// hangs is killed whole at the limit of run_program.h.
class StraceLauncher {
 public:
  StraceLauncher() {
    char name[] = "/tmp/kvadrat-strace-XXXXXX";
    if (mkdtemp(name) == nullptr) return;
    directory_ = name;
    trace_ = directory_ / "trace";
    script_ = directory_ / "launch";
    std::ofstream script(script_);
    script << "#!/bin/sh\n"
           << "exec strace -qq -o '" << trace_.string() << "' -e signal=none"
           << " -e trace=read,write -P \"$(readlink /proc/$$/fd/0)\""
           << " -P \"$(readlink /proc/$$/fd/1)\" -e \"$1\" $KVADRAT_TEST_LAUNCHER '"
           << KvadratPath() << "'\n";
    script.close();
    std::filesystem::permissions(script_, std::filesystem::perms::owner_all);
  }
  ~StraceLauncher() {
    if (!directory_.empty()) std::filesystem::remove_all(directory_);
  }

  // Runs with one more strace -e expression: an injection ("inject=..."), or
  // for the clean run the traced calls once more.
  TracedOutcome RunTraced(std::string_view input, OutputTo output_to,
                          const std::string& expression) {
    std::filesystem::remove(trace_);
    TracedOutcome traced;
    traced.outcome = RunKvadrat(input, {.output_to = output_to,
                                        .executable = script_.string(),
                                        .arguments = {expression},
                                        .host_program = true});
    std::ifstream trace(trace_);
    for (std::string line; std::getline(trace, line);) traced.calls.push_back(ParseCall(line));
    return traced;
  }

 private:
  static Call ParseCall(const std::string& line) {
    const CallKind kind = line.starts_with("read(") ? CallKind::kRead : CallKind::kWrite;
    const std::size_t equals = line.rfind(" = ");
    const long result = equals == std::string::npos ? -1 : std::atol(line.c_str() + equals + 3);
    return {kind, result, line.ends_with("(INJECTED)")};
  }

  std::filesystem::path directory_;
  std::filesystem::path trace_;
  std::filesystem::path script_;
};

// Where the clean run's index-th call of a kind (from 1) stands: the bytes
// that calls of that kind moved before it, and the bytes it moved itself.
struct Position {
  std::size_t before = 0;
  std::size_t length = 0;
};

Position PositionOf(const std::vector<Call>& calls, CallKind kind, int index) {
  Position position;
  int seen = 0;
  for (const Call& call : calls) {
    if (call.kind != kind) continue;
    if (++seen == index) {
      position.length = static_cast<std::size_t>(call.result);
      break;
    }
    position.before += static_cast<std::size_t>(call.result);
  }
  return position;
}

int CountOf(const std::vector<Call>& calls, CallKind kind) {
  int count = 0;
  for (const Call& call : calls) count += call.kind == kind;
  return count;
}

// Whether the one injected call was the index-th of its kind: a fault that
// never happened would make every check below pass for nothing.
::testing::AssertionResult InjectedAt(const std::vector<Call>& calls, CallKind kind, int index) {
  int seen = 0;
  int injected = 0;
  bool at_index = false;
  for (const Call& call : calls) {
    if (call.kind == kind) ++seen;
    if (call.injected) {
      ++injected;
      at_index = call.kind == kind && seen == index;
    }
  }
  if (injected == 1 && at_index) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << injected << " calls injected, not just the wanted one";
}

// Whether standard input was left alone after the failed call: a failed write
// is reported at the next check, before the dialogue reads on (the pause).
::testing::AssertionResult NoReadAfterTheInjectedCall(const std::vector<Call>& calls) {
  bool after_injected = false;
  for (const Call& call : calls) {
    if (after_injected && call.kind == CallKind::kRead) {
      return ::testing::AssertionFailure() << "standard input read after the failed write";
    }
    after_injected = after_injected || call.injected;
  }
  return ::testing::AssertionSuccess();
}

std::string ReportLine(std::string_view message) {
  return "EInOutError: " + std::string(message) + "\r\n";
}

std::string IoErrorMessage(std::int32_t code) {
  return "I/O error " + std::to_string(code);
}

// Whether text is the escape text of an EInOutError with message; the eight
// digits of the location differ between builds.
bool IsEscapeText(const std::string& text, std::string_view message) {
  const std::string module = FileNameOf(KvadratPath());
  const std::string head = "Exception EInOutError in module " + module + " at ";
  const std::string tail = ".\r\n" + std::string(message) + ".\r\n\r\n";
  constexpr std::size_t kDigits = 8;
  return text.size() == head.size() + kDigits + tail.size() && text.starts_with(head) &&
         text.ends_with(tail) &&
         text.find_first_not_of("0123456789ABCDEF", head.size()) == head.size() + kDigits;
}

// The failure is shown: either its report line ends standard output and the
// status is 0, or the line could not be written and the escape text stands on
// standard error with status 1.
void ExpectFailureShown(const Outcome& faulted, std::string_view message) {
  ASSERT_EQ(faulted.signal, 0);
  if (faulted.out.ends_with(ReportLine(message))) {
    EXPECT_EQ(faulted.exit_status, 0);
    EXPECT_EQ(faulted.err, "");
  } else {
    EXPECT_EQ(faulted.exit_status, 1)
        << "output lost and no failure shown: \"" << faulted.out << "\"";
    EXPECT_TRUE(IsEscapeText(faulted.err, message)) << "standard error: \"" << faulted.err << "\"";
  }
}

// Where in the clean run's output the first check at or after offset stands:
// the program checks after the prompt and after each line end, so the end of
// the prompt or of the first line end that ends at offset or later.
std::size_t NextCheckAt(std::string_view clean_out, std::size_t offset) {
  if (clean_out.starts_with(kPrompt) && offset <= kPrompt.size()) return kPrompt.size();
  const std::size_t line_end = clean_out.find("\r\n", offset >= 2 ? offset - 2 : 0);
  return line_end == std::string_view::npos ? clean_out.size() : line_end + 2;
}

// A failed write loses the bytes of that write, and the rest of the append
// that caused it, but invents and reorders nothing: standard output holds the
// clean run's bytes before the failed call, then one unbroken piece of what
// the clean run wrote after the failed call's bytes (the appends that follow
// up to the next check, which reports the failure), then perhaps the report
// line. Where a write ends at a check, as each line's write on a terminal
// does, nothing of what followed it comes out.
void ExpectWriteFailureHandled(const Outcome& clean, Position failed, const Outcome& faulted,
                               std::int32_t code) {
  const std::string_view written_before = std::string_view(clean.out).substr(0, failed.before);
  const std::size_t after = failed.before + failed.length;
  const std::string_view clean_after =
      std::string_view(clean.out).substr(after, NextCheckAt(clean.out, after) - after);
  std::string_view out = faulted.out;
  ASSERT_TRUE(out.starts_with(written_before)) << "standard output: \"" << faulted.out << "\"";
  out.remove_prefix(written_before.size());
  if (out.ends_with(ReportLine(IoErrorMessage(code)))) {
    out.remove_suffix(ReportLine(IoErrorMessage(code)).size());
  }
  EXPECT_NE(clean_after.find(out), std::string_view::npos)
      << "standard output: \"" << faulted.out << "\"";
  ExpectFailureShown(faulted, IoErrorMessage(code));
}

// A failed read is the end of input for that one read and records its code,
// which a check then reports; with the broken-pipe code it is the end of
// input for good, as if the input had ended before it.
void ExpectReadFailureHandled(const Scenario& scenario, const Device& device, Position failed,
                              const Outcome& faulted, std::int32_t code) {
  if (code == kBrokenPipe) {
    const Outcome ended =
        RunKvadrat(scenario.input.substr(0, failed.before), OutputOn(device.output_to));
    ASSERT_FALSE(ended.timed_out);
    EXPECT_EQ(faulted.out, ended.out);
    EXPECT_EQ(faulted.err, ended.err);
    EXPECT_EQ(faulted.exit_status, ended.exit_status);
    EXPECT_EQ(faulted.signal, ended.signal);
    return;
  }
  EXPECT_TRUE(faulted.out.starts_with(kPrompt)) << "standard output: \"" << faulted.out << "\"";
  ExpectFailureShown(faulted,
                     scenario.invalid_token ? kInOutInvalidNumericInput : IoErrorMessage(code));
}

class SyscallFaultTest : public ::testing::TestWithParam<std::tuple<Scenario, Device>> {
 protected:
  void SetUp() override {
    SKIP_WITHOUT(kTracedCallsAreTheProgramsOwn);
    ASSERT_NE(FindOnPath("strace"), "") << "strace is missing (Debian: strace)";
  }

  const Scenario& scenario() const { return std::get<0>(GetParam()); }
  const Device& device() const { return std::get<1>(GetParam()); }

  StraceLauncher launcher_;
};

TEST_P(SyscallFaultTest, EveryFailedCallIsHandled) {
  // 1. The clean run under strace, which must change nothing, gives the calls
  //    to fail.
  const TracedOutcome clean =
      launcher_.RunTraced(scenario().input, device().output_to, "trace=read,write");
  ASSERT_FALSE(clean.outcome.timed_out);
  const Outcome untraced = RunKvadrat(scenario().input, OutputOn(device().output_to));
  ASSERT_FALSE(untraced.timed_out);
  ASSERT_EQ(clean.outcome.out, untraced.out);
  ASSERT_EQ(clean.outcome.err, untraced.err);
  ASSERT_EQ(clean.outcome.exit_status, untraced.exit_status);
  ASSERT_GT(CountOf(clean.calls, CallKind::kRead), 0);
  ASSERT_GT(CountOf(clean.calls, CallKind::kWrite), 0);

  // 2. Each call of each kind fails once with each error number.
  int injected = 0;
  for (CallKind kind : {CallKind::kRead, CallKind::kWrite}) {
    for (int index = 1; index <= CountOf(clean.calls, kind); ++index) {
      const Position position = PositionOf(clean.calls, kind, index);
      for (const Fault& fault : kFaults) {
        const std::string injection = std::string("inject=") + SyscallName(kind) +
                                      ":error=" + fault.error_name +
                                      ":when=" + std::to_string(index);
        SCOPED_TRACE(injection);
        const TracedOutcome faulted =
            launcher_.RunTraced(scenario().input, device().output_to, injection);
        // A run that hung has failed the test already; the rest would only
        // wait as long again.
        ASSERT_FALSE(faulted.outcome.timed_out);
        ASSERT_TRUE(InjectedAt(faulted.calls, kind, index));
        ++injected;
        if (kind == CallKind::kWrite) {
          ExpectWriteFailureHandled(clean.outcome, position, faulted.outcome, fault.code);
          EXPECT_TRUE(NoReadAfterTheInjectedCall(faulted.calls));
        } else {
          ExpectReadFailureHandled(scenario(), device(), position, faulted.outcome, fault.code);
          if (HasFatalFailure()) return;
        }
      }
    }
  }
  RecordProperty("faults_injected", injected);
}

// A write of standard output that takes no bytes and reports no error, every
// time: made again and again, it would never end. It is a write fault (code
// 29), shown like any failed write.
class WriteTakingNothing : public ::testing::TestWithParam<Device> {
 protected:
  StraceLauncher launcher_;
};

TEST_P(WriteTakingNothing, IsAWriteFault) {
  SKIP_WITHOUT(kTracedCallsAreTheProgramsOwn);
  ASSERT_NE(FindOnPath("strace"), "") << "strace is missing (Debian: strace)";
  const TracedOutcome faulted =
      launcher_.RunTraced("1 -3 2\r\n\r\n", GetParam().output_to, "inject=write:retval=0");
  ASSERT_FALSE(faulted.outcome.timed_out);
  ASSERT_GT(CountOf(faulted.calls, CallKind::kWrite), 0);
  EXPECT_EQ(faulted.outcome.out, "");
  ExpectFailureShown(faulted.outcome, IoErrorMessage(29));
}

INSTANTIATE_TEST_SUITE_P(Devices, WriteTakingNothing, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Scenarios, SyscallFaultTest,
                         ::testing::Combine(::testing::ValuesIn(kScenarios),
                                            ::testing::ValuesIn(kDevices)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace kvadrat::testing
