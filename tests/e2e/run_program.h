// Runs the real kvadrat executable as a child process with given standard
// input bytes and standard output connected the way a test asks for.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace kvadrat::testing {

enum class OutputTo { kPipe, kFile, kClosed, kDevFull, kTerminal, kPipeWithoutReader };
enum class InputFrom { kPipe, kFile, kClosed };

struct Outcome {
  std::string out;       // what reached standard output
  std::string err;       // what reached standard error
  int exit_status = -1;  // exit status, or -1 when a signal ended the process
  int signal = 0;        // the signal that ended it, if any
};

struct RunOptions {
  InputFrom input_from = InputFrom::kPipe;
  OutputTo output_to = OutputTo::kPipe;
  std::string executable;  // empty: the kvadrat built with the tests
  std::string argument;    // one command-line argument, if not empty
  // The executable runs on the machine that runs the tests (a script that
  // starts kvadrat itself, say), so no launcher goes before it.
  bool host_program = false;
};

// Runs to the end with all of input given at once, then its end.
Outcome RunKvadrat(std::string_view input, const RunOptions& options = {});

// A run driven step by step: standard input is a pipe the test writes to,
// standard output a pseudo-terminal in raw mode (bytes pass unchanged).
class TerminalSession {
 public:
  TerminalSession();
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads the terminal until its bytes so far end with expected or nothing
  // more arrives within a generous bound; returns what arrived.
  std::string ReadUntil(std::string_view expected);
  void Send(std::string_view bytes);
  void CloseInput();
  // Waits until the program blocks reading standard input (true) or ends
  // (false).
  bool WaitsForInput();
  // Waits for the end with standard input still open, within a generous
  // bound; false when the program is still waiting for input.
  bool EndsWithoutMoreInput();
  // Closes standard input, waits for the end and returns the rest of the
  // output and the status.
  Outcome Finish();

 private:
  pid_t child_ = -1;
  int input_ = -1;
  int terminal_ = -1;
  int error_ = -1;
};

// The words that start a program under test, built before a fork so that the
// child only has to execute them. A cross build's tests run their programs
// through an emulator: KVADRAT_TEST_LAUNCHER holds its command (words
// separated by spaces), which then comes first.
class CommandLine {
 public:
  explicit CommandLine(const std::string& executable, const std::string& argument = "",
                       bool host_program = false);
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Replaces the calling process; exit status 127 when that fails.
  [[noreturn]] void Execute() const;

 private:
  std::vector<std::string> words_;
  std::vector<char*> arguments_;  // into words_, ended by a null pointer
};

// Whether the programs under test run under an emulator (see CommandLine).
bool RunsUnderEmulator();

// The path of the kvadrat executable under test.
std::string KvadratPath();

// The path of the failure probe (tests/probe): RunOptions::executable for a
// run of it; its body's name goes in arguments.
std::string FailureProbePath();

}  // namespace kvadrat::testing
