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
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kvadrat::testing {

// How long one run of a program may take, from its start to its end. A working
// run takes milliseconds, under an emulator and strace a little more; the
// limit only has to turn a hang into a failure. In a whole machine emulated in
// software (the 32-bit Windows build's tests, where KVADRAT_EMULATED_MACHINE
// names the emulator) a start of wine alone takes seconds, tens of them on a
// busy computer, and the limit there is longer.
inline const std::chrono::seconds kRunLimit{
    std::getenv("KVADRAT_EMULATED_MACHINE") != nullptr ? 120 : 30};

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

// Whether the programs under test run under an emulator: a cross build's
// tests start them through the command in KVADRAT_TEST_LAUNCHER.
bool RunsUnderEmulator();

// Whether the programs under test are Windows programs run under wine (the
// launcher names it).
bool RunsUnderWine();

// Whether the programs under test are scripts of the web build run by
// Node.js (the launcher's command is node). Node.js opens /dev/null in place of a
// standard descriptor that is closed when it starts, before the program runs:
// the process never lacks one. Those runs are made by the failure probe
// instead, whose bodies close the descriptor through the host (see
// WithoutHandleUnderWine).
bool RunsUnderNode();

// Whether the programs under test carry the sanitizers' runtime (they are
// built with the same flags as the tests), which opens files of its own when
// a program starts, reads /proc at its end, and writes a warning of its own to
// standard error where /proc/self/exe cannot be read.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizerRuntime = true;
#elif defined(__has_feature)
inline constexpr bool kSanitizerRuntime = __has_feature(address_sanitizer);
#else
inline constexpr bool kSanitizerRuntime = false;
#endif

// Why a test cannot hold under wine, for the tests that skip there.
// Wine gives a process whose Unix descriptor was closed before the start a
// handle to its current folder (reads fail with 1, writes with 6): the
// process never lacks a standard handle. Those runs are made at the Windows
// level instead, where the failure probe takes the handle away.
inline constexpr const char* kWineHasNoClosedHandle =
    "wine turns a closed descriptor into a handle to the current folder";
// Wine's console stands between the program and a pseudo-terminal: it
// rewrites what is written (cursor escapes, tabs, wrapping at 80 columns, LF
// to CR LF, code page 437) and reads the input itself. What a user sees of it
// is checked on its screen instead (console_test.cpp).
inline constexpr const char* kWineConsole =
    "wine's console rewrites a pseudo-terminal's bytes and reads its input itself;"
    " console_test.cpp checks its screen";

// Under wine, a run whose standard output or input is to be closed becomes a
// run of the failure probe's body windows_body, which takes that handle away
// at the Windows level and then does what kvadrat does; the stream itself is
// then a pipe. Under Node.js the probe's body of the same name closes the
// descriptor through the host. Elsewhere the options stay as they are.
RunOptions WithoutHandleUnderWine(RunOptions options, const char* windows_body);

// The file name of a program without its folder: the module name that its
// escape text and its access-violation messages show. A script of the web
// build shows the name of its module, the file beside it named as the script
// with .wasm for .js: its own name without .js.
std::string FileNameOf(const std::string& path);

// The path of the kvadrat executable under test.
std::string KvadratPath();

// The path of the failure probe (tests/probe): RunOptions::executable for a
// run of it; its body's name goes in arguments.
std::string FailureProbePath();

}  // namespace kvadrat::testing
