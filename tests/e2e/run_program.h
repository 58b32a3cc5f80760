// Runs the real kvadrat executable (or another program under test) as a child
// process with given standard input bytes and standard output connected the
// way a test asks for. Every child runs in a process group of its own and
// within kRunLimit: one that is still going then is killed with its whole
// group (a launcher, strace and its tracee alike), and the test fails with a
// message that names the run.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/capabilities.h"

namespace kvadrat::testing {

// How long one run of a program may take, from its start to its end. A working
// run takes milliseconds, under an emulator and strace a little more; the
// limit only has to turn a hang into a failure. Where each start takes
// seconds (kStartsTakeSeconds: the 32-bit Windows build's tests, in an
// emulated machine) the limit is longer.
inline constexpr std::chrono::seconds kRunLimit{kStartsTakeSeconds ? 120 : 30};

// How slowly the test reads OutputTo::kNearlyFullNonBlockingPipe: nothing at
// first, then a little at a time.
inline constexpr std::chrono::milliseconds kSlowReaderDelay{300};
inline constexpr std::size_t kSlowReadSize = 512;
inline constexpr std::chrono::milliseconds kSlowReadPause{2};
// The room left in that pipe when the program starts: less than one block of
// buffered output.
inline constexpr std::size_t kRoomInNearlyFullPipe = 100;

enum class OutputTo {
  kPipe,
  kFile,
  kClosed,
  kDevFull,
  kTerminal,
  kPipeWithoutReader,
  // A pipe with O_NONBLOCK set, as a program before may leave it, that holds
  // all but kRoomInNearlyFullPipe bytes when the program starts and is read
  // slowly (see kSlowReaderDelay). Outcome::out holds only what the program
  // wrote, in the order it arrived.
  kNearlyFullNonBlockingPipe,
};

// How long InputFrom::kLateNonBlockingPipe keeps the program waiting.
inline constexpr std::chrono::milliseconds kLateInputDelay{500};

enum class InputFrom {
  kPipe,  // the input, then the end of the pipe
  kFile,
  kClosed,
  // The input in a pipe whose writing end the test holds open until the
  // program has ended: a read beyond the input waits, and the run hangs
  // instead of seeing an end. Outcome::unread_input holds what was left.
  kPipeHeldOpen,
  // A pipe with O_NONBLOCK set, as a program before may leave it; the input
  // is written only kLateInputDelay after the start, then the end.
  kLateNonBlockingPipe,
  // A socket whose peer has closed with data it had not read: after the
  // input, the first read that finds nothing fails with a connection reset.
  kResetSocket,
  // RunOptions::input_descriptor, a descriptor of the test shared with the
  // program as a shell shares a redirected file with each command: where the
  // program leaves its offset, the test finds it. The input bytes are unused.
  kDescriptor,
};

struct Outcome {
  std::string out;       // what reached standard output
  std::string err;       // what reached standard error
  int exit_status = -1;  // exit status, or -1 when a signal ended the process
  int signal = 0;        // the signal that ended it, if any
  std::string unread_input;  // InputFrom::kPipeHeldOpen: what the program left unread
  // The run was still going at kRunLimit and was killed; the test has already
  // been failed with a message that names it.
  bool timed_out = false;
};

struct RunOptions {
  InputFrom input_from = InputFrom::kPipe;
  OutputTo output_to = OutputTo::kPipe;
  std::string executable;  // empty: the kvadrat built with the tests
  std::vector<std::string> arguments;  // its command-line arguments
  // The executable runs on the machine that runs the tests (a script that
  // starts kvadrat itself, say), so no launcher goes before it.
  bool host_program = false;
  // Standard error is the very descriptor standard output is, so that the
  // bytes of both stand in one place in the order they were written; they
  // are then all in Outcome::out, and a closed standard output closes both.
  bool errors_with_output = false;
  // InputFrom::kDescriptor: the descriptor that becomes standard input.
  int input_descriptor = -1;
  // When 0 or more: the program starts with RLIMIT_NOFILE at this, so that it
  // can open no more descriptors than that number allows.
  int open_files_limit = -1;
  // When 0 or more: the program starts with RLIMIT_FSIZE at this many bytes,
  // so that a write beyond it in a regular file fails.
  long file_size_limit = -1;
};

// Runs to the end with all of input given at once, then its end (unless the
// input is held open).
Outcome RunKvadrat(std::string_view input, const RunOptions& options = {});

// A run driven step by step: standard input is a pipe the test writes to,
// standard output a pseudo-terminal in raw mode (bytes pass unchanged). The
// whole session is one run: every wait below ends at kRunLimit from its start
// at the latest, and the first wait that reaches it kills the program and
// fails the test, naming what was awaited and what had been sent.
class TerminalSession {
 public:
  // executable: empty for the kvadrat built with the tests.
  explicit TerminalSession(const std::string& executable = "");
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Reads the terminal until its bytes so far end with expected or the
  // program has ended; returns what arrived.
  std::string ReadUntil(std::string_view expected);
  void Send(std::string_view bytes);
  void CloseInput();
  // Waits until the program blocks reading standard input (true) or ends
  // (false).
  bool WaitsForInput();
  // Waits for the end with standard input still open; false when the program
  // is still waiting for input at the limit.
  bool EndsWithoutMoreInput();
  // Closes standard input, waits for the end and returns the rest of the
  // output and the status.
  Outcome Finish();

 private:
  // Whether the program has ended; reaps it when it has.
  bool Ended();
  // Whether the limit has passed; when it just has, ends the run as Expire.
  bool LimitReached(std::string_view awaited);
  // Kills the program's process group and fails the test, naming what was
  // awaited and what had been sent.
  void Expire(std::string_view awaited);
  int MillisecondsLeft() const;

  std::string executable_;
  pid_t child_ = -1;  // also the number of its process group
  bool reaped_ = false;
  int status_ = 0;
  int input_ = -1;
  int terminal_ = -1;
  int error_ = -1;
  std::chrono::steady_clock::time_point deadline_;
  std::string sent_;  // every byte sent so far, to name the session
  bool timed_out_ = false;
};

// A run whose standard output or input is to be closed, where a stream closed
// at the start does not stay closed (kClosedStreamsStayClosed), becomes a run
// of the failure probe's body probe_body, which takes that stream away itself
// and then does what kvadrat does: a Windows build's at the Windows level, the
// web build's through the host. The stream itself is then a pipe. Elsewhere
// the options stay as they are.
RunOptions WithClosedStreams(RunOptions options, const char* probe_body);

// The file name of a program without its folder: the module name that its
// escape text and its access-violation messages show. A script of the web
// build shows the name of its module (kModulesNamedWithoutJs).
std::string FileNameOf(const std::string& path);

// The path of the kvadrat executable under test.
std::string KvadratPath();

// The path of the failure probe (tests/probe): RunOptions::executable for a
// run of it; its body's name goes in arguments.
std::string FailureProbePath();

}  // namespace kvadrat::testing
