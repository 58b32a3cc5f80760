#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

namespace kvadrat::testing {

namespace {

// Bounds a wait for output so that a broken program fails a test instead of
// hanging it; never reached by a working one.
constexpr int kPatienceMilliseconds = 10000;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

std::string ReadAll(int descriptor) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(descriptor, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // a terminal's master reports EIO once the child is gone
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

// A temporary file holding text; removed with the object.
struct TempFile {
  std::string path;
  explicit TempFile(std::string_view text) {
    char name[] = "/tmp/kvadrat-test-XXXXXX";
    const int descriptor = mkstemp(name);
    Check(descriptor >= 0, "mkstemp");
    path = name;
    Check(write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()),
          "write temp file");
    close(descriptor);
  }
  ~TempFile() { unlink(path.c_str()); }
  std::string Read() const {
    const int descriptor = open(path.c_str(), O_RDONLY);
    std::string text = ReadAll(descriptor);
    close(descriptor);
    return text;
  }
};

void OpenRawTerminal(int& master, int& slave) {
  struct termios raw {};
  cfmakeraw(&raw);
  Check(openpty(&master, &slave, nullptr, &raw, nullptr) == 0, "openpty");
}

void WriteAllIgnoringErrors(int descriptor, std::string_view bytes) {
  signal(SIGPIPE, SIG_IGN);
  while (!bytes.empty()) {
    const ssize_t put = write(descriptor, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the child has gone without reading it all
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

[[noreturn]] void ExecKvadrat(const CommandLine& command, int error_pipe) {
  dup2(error_pipe, 2);
  for (int descriptor = 3; descriptor < 256; ++descriptor) close(descriptor);
  command.Execute();
}

const char* Launcher() {
  const char* launcher = std::getenv("KVADRAT_TEST_LAUNCHER");
  return launcher != nullptr && launcher[0] != '\0' ? launcher : nullptr;
}

Outcome Reap(pid_t child, Outcome outcome) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  return outcome;
}

}  // namespace

CommandLine::CommandLine(const std::string& executable, const std::string& argument,
                         bool host_program) {
  const char* const launcher = host_program ? nullptr : Launcher();
  if (launcher != nullptr) {
    std::istringstream words(launcher);
    for (std::string word; words >> word;) words_.push_back(word);
  }
  words_.push_back(executable);
  if (!argument.empty()) words_.push_back(argument);
  for (std::string& word : words_) arguments_.push_back(word.data());
  arguments_.push_back(nullptr);
}

void CommandLine::Execute() const {
  execvp(arguments_[0], arguments_.data());
  _exit(127);
}

bool RunsUnderEmulator() { return Launcher() != nullptr; }

std::string KvadratPath() {
  if (const char* path = std::getenv("KVADRAT_EXECUTABLE")) return path;
  return KVADRAT_EXECUTABLE;
}

std::string FailureProbePath() { return FAILURE_PROBE; }

Outcome RunKvadrat(std::string_view input, const RunOptions& options) {
  const CommandLine command(options.executable.empty() ? KvadratPath() : options.executable,
                            options.argument, options.host_program);
  TempFile input_file(input);
  TempFile output_file("");
  int input_pipe[2] = {-1, -1};
  int output_pipe[2] = {-1, -1};
  int error_pipe[2];
  int terminal = -1;
  int terminal_child = -1;
  Check(pipe(error_pipe) == 0, "pipe");
  if (options.input_from == InputFrom::kPipe) Check(pipe(input_pipe) == 0, "pipe");
  if (options.output_to == OutputTo::kPipe || options.output_to == OutputTo::kPipeWithoutReader) {
    Check(pipe(output_pipe) == 0, "pipe");
  }
  if (options.output_to == OutputTo::kPipeWithoutReader) {
    close(output_pipe[0]);  // the reader is gone before the program starts
    output_pipe[0] = -1;
  }
  if (options.output_to == OutputTo::kTerminal) OpenRawTerminal(terminal, terminal_child);

  const pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    switch (options.input_from) {
      case InputFrom::kPipe: dup2(input_pipe[0], 0); break;
      case InputFrom::kFile: dup2(open(input_file.path.c_str(), O_RDONLY), 0); break;
      case InputFrom::kClosed: close(0); break;
    }
    switch (options.output_to) {
      case OutputTo::kPipe:
      case OutputTo::kPipeWithoutReader: dup2(output_pipe[1], 1); break;
      case OutputTo::kFile: dup2(open(output_file.path.c_str(), O_WRONLY | O_TRUNC), 1); break;
      case OutputTo::kClosed: close(1); break;
      case OutputTo::kDevFull: dup2(open("/dev/full", O_WRONLY), 1); break;
      case OutputTo::kTerminal: dup2(terminal_child, 1); break;
    }
    ExecKvadrat(command, error_pipe[1]);
  }

  close(error_pipe[1]);
  if (output_pipe[1] >= 0) close(output_pipe[1]);
  if (terminal_child >= 0) close(terminal_child);
  if (input_pipe[0] >= 0) {
    close(input_pipe[0]);
    WriteAllIgnoringErrors(input_pipe[1], input);
    close(input_pipe[1]);
  }

  Outcome outcome;
  if (output_pipe[0] >= 0) {
    outcome.out = ReadAll(output_pipe[0]);
    close(output_pipe[0]);
  }
  if (terminal >= 0) {
    outcome.out = ReadAll(terminal);
    close(terminal);
  }
  outcome.err = ReadAll(error_pipe[0]);
  close(error_pipe[0]);
  outcome = Reap(child, std::move(outcome));
  if (options.output_to == OutputTo::kFile) outcome.out = output_file.Read();
  return outcome;
}

TerminalSession::TerminalSession() {
  int input_pipe[2];
  int error_pipe[2];
  int terminal_child = -1;
  Check(pipe(input_pipe) == 0 && pipe(error_pipe) == 0, "pipe");
  OpenRawTerminal(terminal_, terminal_child);
  const CommandLine command(KvadratPath());
  child_ = fork();
  Check(child_ >= 0, "fork");
  if (child_ == 0) {
    dup2(input_pipe[0], 0);
    dup2(terminal_child, 1);
    ExecKvadrat(command, error_pipe[1]);
  }
  close(input_pipe[0]);
  close(error_pipe[1]);
  close(terminal_child);
  input_ = input_pipe[1];
  error_ = error_pipe[0];
}

TerminalSession::~TerminalSession() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    Reap(child_, {});
  }
  for (int descriptor : {input_, terminal_, error_}) {
    if (descriptor >= 0) close(descriptor);
  }
}

std::string TerminalSession::ReadUntil(std::string_view expected) {
  std::string text;
  while (!text.ends_with(expected)) {
    struct pollfd ready = {terminal_, POLLIN, 0};
    if (poll(&ready, 1, kPatienceMilliseconds) <= 0) break;
    char chunk[256];
    const ssize_t got = read(terminal_, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

void TerminalSession::Send(std::string_view bytes) { WriteAllIgnoringErrors(input_, bytes); }

bool TerminalSession::WaitsForInput() {
  const std::string path = "/proc/" + std::to_string(child_) + "/syscall";
  for (int waited = 0; waited < kPatienceMilliseconds; ++waited) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      child_ = -1;
      return false;
    }
    // A process blocked in read(0, ...) shows system call 0 on descriptor 0.
    const int descriptor = open(path.c_str(), O_RDONLY);
    const std::string call = ReadAll(descriptor);
    close(descriptor);
    if (call.starts_with("0 0x0 ")) return true;
    usleep(1000);
  }
  return false;
}

bool TerminalSession::EndsWithoutMoreInput() {
  for (int waited = 0; waited < kPatienceMilliseconds; waited += 10) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      child_ = -1;
      return true;
    }
    usleep(10 * 1000);
  }
  return false;
}

void TerminalSession::CloseInput() {
  if (input_ < 0) return;
  close(input_);
  input_ = -1;
}

Outcome TerminalSession::Finish() {
  CloseInput();
  Outcome outcome;
  outcome.out = ReadAll(terminal_);
  outcome.err = ReadAll(error_);
  if (child_ > 0) outcome = Reap(child_, std::move(outcome));
  child_ = -1;
  return outcome;
}

}  // namespace kvadrat::testing
