#include "run_program.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace kvadrat::testing {

namespace {

using Clock = std::chrono::steady_clock;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// A descriptor of the test process, closed with the object.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
  ~Descriptor() { Close(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return descriptor_; }
  bool IsOpen() const { return descriptor_ >= 0; }
  void Reset(int descriptor) {
    Close();
    descriptor_ = descriptor;
  }
  void Close() {
    if (descriptor_ >= 0) close(descriptor_);
    descriptor_ = -1;
  }
  // Gives the descriptor up without closing it.
  int Release() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return descriptor;
  }

 private:
  int descriptor_ = -1;
};

void SetNonBlocking(int descriptor) {
  fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) | O_NONBLOCK);
}

void MakePipe(Descriptor& read_end, Descriptor& write_end) {
  int ends[2];
  Check(pipe(ends) == 0, "pipe");
  read_end.Reset(ends[0]);
  write_end.Reset(ends[1]);
}

void MakeSocketPair(Descriptor& test_end, Descriptor& child_end) {
  int ends[2];
  Check(socketpair(AF_UNIX, SOCK_STREAM, 0, ends) == 0, "socketpair");
  test_end.Reset(ends[0]);
  child_end.Reset(ends[1]);
}

void WriteAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = write(descriptor, bytes.data(), bytes.size());
    Check(put > 0 || errno == EINTR, "write");
    if (put > 0) bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

// Standard input as a socket whose peer has gone with data unread: the input
// is there to read, then the reset.
void MakeResetSocket(std::string_view input, Descriptor& child_end) {
  Descriptor test_end;
  MakeSocketPair(test_end, child_end);
  WriteAll(test_end.Get(), input);
  // A closing socket with bytes in its receive queue resets the connection.
  WriteAll(child_end.Get(), "?");
  test_end.Close();
}

// Fills a new pipe with a filler until kRoomInNearlyFullPipe bytes of room are
// left, and makes it non-blocking; returns the filler.
std::string MakeNearlyFullPipe(Descriptor& read_end, Descriptor& write_end) {
  MakePipe(read_end, write_end);
  const int capacity = fcntl(write_end.Get(), F_GETPIPE_SZ);
  Check(capacity > static_cast<int>(kRoomInNearlyFullPipe), "F_GETPIPE_SZ");
  const std::string filler(static_cast<std::size_t>(capacity) - kRoomInNearlyFullPipe, '#');
  WriteAll(write_end.Get(), filler);
  SetNonBlocking(write_end.Get());
  return filler;
}

void OpenRawTerminal(Descriptor& master, Descriptor& slave) {
  struct termios raw {};
  cfmakeraw(&raw);
  int ends[2];
  Check(openpty(&ends[0], &ends[1], nullptr, &raw, nullptr) == 0, "openpty");
  master.Reset(ends[0]);
  slave.Reset(ends[1]);
}

// Reads to the end (or, on a non-blocking descriptor, to what is there now).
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
    const Descriptor descriptor(open(path.c_str(), O_RDONLY));
    return ReadAll(descriptor.Get());
  }
};

// Bytes as a C string literal, to name a run by its input in a failure.
std::string Quoted(std::string_view bytes) {
  std::string text = "\"";
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    switch (c) {
      case '\r': text += "\\r"; break;
      case '\n': text += "\\n"; break;
      case '\t': text += "\\t"; break;
      case '"': text += "\\\""; break;
      case '\\': text += "\\\\"; break;
      default:
        if (c >= 32 && c < 127) {
          text += byte;
        } else {
          char hex[8];
          std::snprintf(hex, sizeof hex, "\\x%02X", c);
          text += hex;
        }
    }
  }
  return text + "\"";
}

const char* Launcher() {
  const char* launcher = std::getenv("KVADRAT_TEST_LAUNCHER");
  return launcher != nullptr && launcher[0] != '\0' ? launcher : nullptr;
}

// The words that start a program under test, built before the fork so that
// the child only has to execute them. Under an emulator its command comes
// first.
class CommandLine {
 public:
  explicit CommandLine(const std::string& executable,
                       const std::vector<std::string>& arguments = {}, bool host_program = false) {
    const char* const launcher = host_program ? nullptr : Launcher();
    if (launcher != nullptr) {
      std::istringstream words(launcher);
      for (std::string word; words >> word;) words_.push_back(word);
    }
    words_.push_back(executable);
    words_.insert(words_.end(), arguments.begin(), arguments.end());
    for (std::string& word : words_) arguments_.push_back(word.data());
    arguments_.push_back(nullptr);
  }
  CommandLine(const CommandLine&) = delete;
  CommandLine& operator=(const CommandLine&) = delete;

  // Replaces the calling process; exit status 127 when that fails.
  [[noreturn]] void Execute() const {
    execvp(arguments_[0], arguments_.data());
    _exit(127);
  }

 private:
  std::vector<std::string> words_;
  std::vector<char*> arguments_;  // into words_, ended by a null pointer
};

// What the child's standard input, output and error become: a descriptor of
// the test process to duplicate, or -1 for a closed stream; and the limits of
// its descriptors and of the size of the files it writes, where set.
struct Streams {
  int input = -1;
  int output = -1;
  int error = -1;
  int open_files_limit = -1;
  long file_size_limit = -1;
};

// Every signal with its default action and none blocked, as a program
// started from a shell has them, whatever the test process has set (it
// ignores SIGPIPE) or inherited (a background job ignores SIGINT and
// SIGQUIT): the program under test must set what it needs itself.
void StartFromDefaultSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number = 1; number < NSIG; ++number) sigaction(number, &action, nullptr);
  sigprocmask(SIG_SETMASK, &action.sa_mask, nullptr);
}

// Starts command as a child in a process group of its own, so that a hung run
// can be ended with everything it started. Every run of a program in the
// tests starts here.
pid_t Start(const CommandLine& command, const Streams& streams) {
  const pid_t child = fork();
  Check(child >= 0, "fork");
  if (child == 0) {
    setpgid(0, 0);
    StartFromDefaultSignals();
    const int sources[] = {streams.input, streams.output, streams.error};
    for (int target = 0; target < 3; ++target) {
      if (sources[target] >= 0) {
        dup2(sources[target], target);
      } else {
        close(target);
      }
    }
    for (int descriptor = 3; descriptor < 256; ++descriptor) close(descriptor);
    if (streams.open_files_limit >= 0) {
      const auto limit = static_cast<rlim_t>(streams.open_files_limit);
      const struct rlimit open_files = {limit, limit};
      setrlimit(RLIMIT_NOFILE, &open_files);
    }
    if (streams.file_size_limit >= 0) {
      const auto limit = static_cast<rlim_t>(streams.file_size_limit);
      const struct rlimit file_size = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &file_size);
    }
    command.Execute();
  }
  // Here too, so that the group exists whichever of the two runs first.
  setpgid(child, child);
  return child;
}

// The state of a started child: whether it has been reaped, and its status.
struct Child {
  pid_t pid = -1;
  bool reaped = false;
  int status = 0;

  // Reaps the child if it has ended; whether it has.
  bool Ended() {
    if (reaped) return true;
    pid_t got;
    while ((got = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    reaped = got == pid;
    return reaped;
  }

  // Kills the child's process group and reaps the child.
  void KillGroup() {
    kill(-pid, SIGKILL);
    if (reaped) return;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    reaped = true;
  }

  void Record(Outcome& outcome) const {
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
  }
};

int MillisecondsUntil(Clock::time_point deadline) {
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<decltype(left)>(left, 0, 60 * 60 * 1000));
}

// The test's side of a run: bytes for the child's standard input, from a
// given time on, and the descriptors to read its output from, each at its own
// pace.
struct Exchange {
  Descriptor* to_child = nullptr;
  std::string_view input;
  bool close_after_input = true;
  Clock::time_point input_from{};  // nothing is written, nor closed, before
  struct Reader {
    Descriptor* from_child;
    std::string* into;
    std::size_t read_size = 4096;
    Clock::time_point next_read{};       // not read before
    std::chrono::milliseconds pause{0};  // between two reads
  };
  std::vector<Reader> readers;
};

// Writes the input, reads each reader to its end and reaps the child, all
// before deadline. When the deadline comes first the child's process group is
// killed, and the result is false.
bool RunToEnd(Child& child, Exchange& exchange, Clock::time_point deadline) {
  signal(SIGPIPE, SIG_IGN);  // a child that has gone makes a write fail instead
  if (exchange.to_child != nullptr && exchange.to_child->IsOpen()) {
    SetNonBlocking(exchange.to_child->Get());
  }
  for (const Exchange::Reader& reader : exchange.readers) SetNonBlocking(reader.from_child->Get());
  for (;;) {
    const Clock::time_point now = Clock::now();
    Clock::time_point wake = deadline;  // the next time something is due
    Descriptor* const writer = exchange.to_child;
    const bool input_due = now >= exchange.input_from;
    if (!input_due) wake = std::min(wake, exchange.input_from);
    if (writer != nullptr && writer->IsOpen() && exchange.input.empty() &&
        exchange.close_after_input && input_due) {
      writer->Close();
    }
    std::vector<pollfd> polled;
    const bool input_left = writer != nullptr && writer->IsOpen() && !exchange.input.empty();
    const bool writing = input_left && input_due;
    if (writing) polled.push_back({writer->Get(), POLLOUT, 0});
    std::vector<Exchange::Reader*> reading;
    bool output_left = false;
    for (Exchange::Reader& reader : exchange.readers) {
      if (!reader.from_child->IsOpen()) continue;
      output_left = true;
      if (now < reader.next_read) {
        wake = std::min(wake, reader.next_read);
        continue;
      }
      polled.push_back({reader.from_child->Get(), POLLIN, 0});
      reading.push_back(&reader);
    }
    if (child.Ended() && !input_left && !output_left) return true;
    if (now >= deadline) {
      child.KillGroup();
      return false;
    }
    // With nothing to wait for on a descriptor, the only news is the child's
    // end or the next thing due: look again after a moment.
    const int wait =
        polled.empty() ? std::min(1, MillisecondsUntil(wake)) : MillisecondsUntil(wake);
    if (poll(polled.data(), polled.size(), wait) <= 0) continue;
    std::size_t index = 0;
    if (writing) {
      if (polled[index++].revents != 0) {
        const ssize_t put = write(writer->Get(), exchange.input.data(), exchange.input.size());
        if (put > 0) {
          exchange.input.remove_prefix(static_cast<std::size_t>(put));
        } else if (errno != EAGAIN && errno != EINTR) {
          exchange.input = {};  // the child has gone without reading it all
        }
      }
    }
    for (Exchange::Reader* reader : reading) {
      if (polled[index++].revents == 0) continue;
      char chunk[4096];
      const std::size_t size = std::min(sizeof chunk, reader->read_size);
      const ssize_t got = read(reader->from_child->Get(), chunk, size);
      if (got > 0) {
        reader->into->append(chunk, static_cast<std::size_t>(got));
        reader->next_read = Clock::now() + reader->pause;
      } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
        reader->from_child->Close();  // its end; a terminal's master reports EIO
      }
    }
  }
}

const char* InputName(InputFrom input_from) {
  switch (input_from) {
    case InputFrom::kPipe: return "a pipe";
    case InputFrom::kFile: return "a file";
    case InputFrom::kClosed: return "closed";
    case InputFrom::kPipeHeldOpen: return "a pipe held open";
    case InputFrom::kLateNonBlockingPipe:
      return "a non-blocking pipe, written late";
    case InputFrom::kResetSocket:
      return "a socket reset by its peer";
    case InputFrom::kDescriptor:
      return "the test's descriptor";
  }
  return "?";
}

const char* OutputName(OutputTo output_to) {
  switch (output_to) {
    case OutputTo::kPipe: return "a pipe";
    case OutputTo::kFile: return "a file";
    case OutputTo::kClosed: return "closed";
    case OutputTo::kDevFull: return "/dev/full";
    case OutputTo::kTerminal: return "a terminal";
    case OutputTo::kPipeWithoutReader: return "a pipe without reader";
    case OutputTo::kNearlyFullNonBlockingPipe:
      return "a nearly full non-blocking pipe";
  }
  return "?";
}

std::string Describe(std::string_view input, const RunOptions& options) {
  std::string text = options.executable.empty() ? KvadratPath() : options.executable;
  for (const std::string& argument : options.arguments) text += " " + argument;
  return text + " with standard input " + Quoted(input) + " (" +
         InputName(options.input_from) + "), standard output " + OutputName(options.output_to);
}

}  // namespace

RunOptions WithClosedStreams(RunOptions options, const char* probe_body) {
  const bool output_closed = options.output_to == OutputTo::kClosed;
  const bool input_closed = options.input_from == InputFrom::kClosed;
  if (kClosedStreamsStayClosed || !(output_closed || input_closed)) return options;
  if (output_closed) options.output_to = OutputTo::kPipe;
  if (input_closed) options.input_from = InputFrom::kPipe;
  options.executable = FailureProbePath();
  options.arguments = {probe_body};
  return options;
}

std::string FileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (kModulesNamedWithoutJs && name.ends_with(".js")) return name.substr(0, name.size() - 3);
  return name;
}

std::string KvadratPath() {
  if (const char* path = std::getenv("KVADRAT_EXECUTABLE")) return path;
  return KVADRAT_EXECUTABLE;
}

std::string FailureProbePath() { return FAILURE_PROBE; }

Outcome RunKvadrat(std::string_view input, const RunOptions& options) {
  const CommandLine command(options.executable.empty() ? KvadratPath() : options.executable,
                            options.arguments, options.host_program);
  TempFile input_file(input);
  TempFile output_file("");
  // The test's ends, and the child's ends, closed here once it has started.
  Descriptor input_writer, output_reader, error_reader, terminal;
  Descriptor input_reader, output_writer, error_writer, terminal_child, opened_input,
      opened_output;
  Streams streams;
  streams.open_files_limit = options.open_files_limit;
  streams.file_size_limit = options.file_size_limit;
  std::string filler;  // what a nearly full pipe held before the program wrote

  switch (options.input_from) {
    case InputFrom::kPipe:
    case InputFrom::kPipeHeldOpen:
      MakePipe(input_reader, input_writer);
      streams.input = input_reader.Get();
      break;
    case InputFrom::kLateNonBlockingPipe:
      MakePipe(input_reader, input_writer);
      SetNonBlocking(input_reader.Get());
      streams.input = input_reader.Get();
      break;
    case InputFrom::kResetSocket:
      MakeResetSocket(input, input_reader);
      streams.input = input_reader.Get();
      break;
    case InputFrom::kDescriptor:
      streams.input = options.input_descriptor;
      break;
    case InputFrom::kFile:
      opened_input.Reset(open(input_file.path.c_str(), O_RDONLY));
      streams.input = opened_input.Get();
      break;
    case InputFrom::kClosed: break;
  }
  switch (options.output_to) {
    case OutputTo::kPipe:
      MakePipe(output_reader, output_writer);
      streams.output = output_writer.Get();
      break;
    case OutputTo::kPipeWithoutReader:
      MakePipe(output_reader, output_writer);
      output_reader.Close();  // the reader is gone before the program starts
      streams.output = output_writer.Get();
      break;
    case OutputTo::kNearlyFullNonBlockingPipe:
      filler = MakeNearlyFullPipe(output_reader, output_writer);
      streams.output = output_writer.Get();
      break;
    case OutputTo::kFile:
      opened_output.Reset(open(output_file.path.c_str(), O_WRONLY | O_TRUNC));
      streams.output = opened_output.Get();
      break;
    case OutputTo::kClosed: break;
    case OutputTo::kDevFull:
      opened_output.Reset(open("/dev/full", O_WRONLY));
      streams.output = opened_output.Get();
      break;
    case OutputTo::kTerminal:
      OpenRawTerminal(terminal, terminal_child);
      streams.output = terminal_child.Get();
      break;
  }
  if (options.errors_with_output) {
    streams.error = streams.output;
  } else {
    MakePipe(error_reader, error_writer);
    streams.error = error_writer.Get();
  }

  Child child{Start(command, streams)};
  // Held open, the pipe keeps its reading end here too, to show what is left.
  if (options.input_from != InputFrom::kPipeHeldOpen) input_reader.Close();
  for (Descriptor* end : {&output_writer, &error_writer, &terminal_child, &opened_input,
                          &opened_output}) {
    end->Close();
  }

  Outcome outcome;
  Exchange exchange;
  exchange.to_child = &input_writer;
  exchange.input = input;
  exchange.close_after_input = options.input_from != InputFrom::kPipeHeldOpen;
  if (options.input_from == InputFrom::kLateNonBlockingPipe) {
    exchange.input_from = Clock::now() + kLateInputDelay;
  }
  if (output_reader.IsOpen()) exchange.readers.push_back({&output_reader, &outcome.out});
  if (options.output_to == OutputTo::kNearlyFullNonBlockingPipe) {
    Exchange::Reader& slow = exchange.readers.back();
    slow.read_size = kSlowReadSize;
    slow.next_read = Clock::now() + kSlowReaderDelay;
    slow.pause = kSlowReadPause;
  }
  if (terminal.IsOpen()) exchange.readers.push_back({&terminal, &outcome.out});
  if (error_reader.IsOpen()) exchange.readers.push_back({&error_reader, &outcome.err});
  if (!RunToEnd(child, exchange, Clock::now() + kRunLimit)) {
    outcome.timed_out = true;
    ADD_FAILURE() << "Hung: the run of " << Describe(input, options) << " had not ended after "
                  << kRunLimit.count() << " s; its process group was killed.";
  }
  child.Record(outcome);
  if (options.output_to == OutputTo::kFile) outcome.out = output_file.Read();
  if (!filler.empty()) {
    if (outcome.out.starts_with(filler)) {
      outcome.out.erase(0, filler.size());
    } else {
      ADD_FAILURE() << "The pipe's filler did not come first in the output of "
                    << Describe(input, options);
    }
  }
  if (options.input_from == InputFrom::kPipeHeldOpen) {
    SetNonBlocking(input_reader.Get());
    outcome.unread_input = ReadAll(input_reader.Get());
  }
  return outcome;
}

TerminalSession::TerminalSession(const std::string& executable)
    : executable_(executable.empty() ? KvadratPath() : executable) {
  Descriptor input_reader, input_writer, error_reader, error_writer, terminal, terminal_child;
  MakePipe(input_reader, input_writer);
  MakePipe(error_reader, error_writer);
  OpenRawTerminal(terminal, terminal_child);
  const CommandLine command(executable_);
  child_ = Start(command, {input_reader.Get(), terminal_child.Get(), error_writer.Get()});
  deadline_ = std::chrono::steady_clock::now() + kRunLimit;
  // The session keeps these three; the child's ends close here.
  input_ = input_writer.Release();
  terminal_ = terminal.Release();
  error_ = error_reader.Release();
}

TerminalSession::~TerminalSession() {
  if (!reaped_) {
    kill(-child_, SIGKILL);
    int status = 0;
    while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  for (int descriptor : {input_, terminal_, error_}) {
    if (descriptor >= 0) close(descriptor);
  }
}

int TerminalSession::MillisecondsLeft() const { return MillisecondsUntil(deadline_); }

bool TerminalSession::Ended() {
  Child child{child_, reaped_, status_};
  const bool ended = child.Ended();
  reaped_ = child.reaped;
  status_ = child.status;
  return ended;
}

void TerminalSession::Expire(std::string_view awaited) {
  Child child{child_, reaped_, status_};
  child.KillGroup();
  reaped_ = true;
  timed_out_ = true;
  ADD_FAILURE() << "Hung: the terminal session of " << executable_ << " was still waiting for "
                << awaited << " after " << kRunLimit.count() << " s, with the input "
                << Quoted(sent_) << " sent; its process group was killed.";
}

bool TerminalSession::LimitReached(std::string_view awaited) {
  if (timed_out_) return true;
  if (MillisecondsLeft() > 0) return false;
  Expire(awaited);
  return true;
}

std::string TerminalSession::ReadUntil(std::string_view expected) {
  std::string text;
  while (!text.ends_with(expected)) {
    struct pollfd ready = {terminal_, POLLIN, 0};
    const int polled = timed_out_ ? 0 : poll(&ready, 1, MillisecondsLeft());
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      LimitReached("the bytes " + Quoted(expected));
      break;
    }
    char chunk[256];
    const ssize_t got = read(terminal_, chunk, sizeof chunk);
    if (got <= 0) break;  // the program has ended
    text.append(chunk, static_cast<std::size_t>(got));
  }
  return text;
}

void TerminalSession::Send(std::string_view bytes) {
  sent_.append(bytes);
  signal(SIGPIPE, SIG_IGN);
  while (!bytes.empty()) {
    const ssize_t put = write(input_, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // the child has gone without reading it all
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

bool TerminalSession::WaitsForInput() {
  const std::string path = "/proc/" + std::to_string(child_) + "/syscall";
  for (;;) {
    if (timed_out_ || Ended()) return false;
    // A process blocked in read(0, ...) shows system call 0 on descriptor 0.
    const Descriptor descriptor(open(path.c_str(), O_RDONLY));
    if (ReadAll(descriptor.Get()).starts_with("0 0x0 ")) return true;
    if (LimitReached("a read of standard input")) return false;
    usleep(1000);
  }
}

bool TerminalSession::EndsWithoutMoreInput() {
  for (;;) {
    if (timed_out_) return false;
    if (Ended()) return true;
    if (LimitReached("the end, with standard input still open")) return false;
    usleep(10 * 1000);
  }
}

void TerminalSession::CloseInput() {
  if (input_ < 0) return;
  close(input_);
  input_ = -1;
}

Outcome TerminalSession::Finish() {
  CloseInput();
  Outcome outcome;
  if (timed_out_) {
    outcome.timed_out = true;
    return outcome;
  }
  Descriptor terminal(terminal_), error(error_);
  terminal_ = error_ = -1;
  Child child{child_, reaped_, status_};
  Exchange exchange;
  exchange.readers = {{&terminal, &outcome.out}, {&error, &outcome.err}};
  const bool ended = RunToEnd(child, exchange, deadline_);
  reaped_ = child.reaped;
  status_ = child.status;
  if (!ended) Expire("the end, with standard input closed");
  outcome.timed_out = timed_out_;
  child.Record(outcome);
  return outcome;
}

}  // namespace kvadrat::testing
