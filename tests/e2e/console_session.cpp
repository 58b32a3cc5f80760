#include "console_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "run_program.h"

namespace kvadrat::testing {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kColumns = 80;
constexpr int kLines = 24;
// How often a wait looks at the screen again.
constexpr std::chrono::milliseconds kPoll{20};
// The pane's title once the program has ended, before its exit status.
constexpr std::string_view kEndMark = "kvadrat-console-end ";

// text in single quotes for the shell.
std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The lines of a capture without the empty ones at the end.
std::string WithoutEmptyLinesAtTheEnd(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// Whether the terminal is out of canonical mode, read by a program key by key.
bool ReadsKeyByKey(const std::string& terminal) {
  const int descriptor = open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  termios modes{};
  const bool key_by_key = tcgetattr(descriptor, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
  close(descriptor);
  return key_by_key;
}

// The command, for the shell, that starts executable as start says: where a
// program gets a console of its own, cmd.exe shares its console with it; a
// shell's terminal is shared already.
std::string StartCommand(ConsoleStart start, const std::string& executable) {
  if (start == ConsoleStart::kOwn || !kConsoleOfItsOwn) return Quoted(executable);
  std::string windows_path = "Z:" + fs::absolute(executable).string();
  std::replace(windows_path.begin(), windows_path.end(), '/', '\\');
  return "cmd.exe /c " + Quoted(windows_path);
}

}  // namespace

bool TmuxIsThere() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

ConsoleSession::ConsoleSession(ConsoleStart start, const std::string& executable)
    : executable_(executable.empty() ? KvadratPath() : executable) {
  char name[] = "/tmp/kvadrat-console-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
  directory_ = name;
  // The pane runs the program (through the emulator's command, if any) in a
  // process whose id it leaves in a file of the session's folder, where the
  // pane starts; then it writes the end's mark with the exit status as the
  // pane's title, through the terminal after the program's last bytes, and
  // stays, so that the last screen can be read; the server ends it with the
  // session.
  const char* const launcher = std::getenv("KVADRAT_TEST_LAUNCHER");
  std::ofstream(directory_ / "run")
      << "#!/bin/sh\n"
      << "sh -c 'echo $$ > pid.new && mv pid.new pid && exec \"$@\"' sh "
      << (launcher != nullptr ? launcher : "") << " " << StartCommand(start, executable_) << "\n"
      << "printf '\\033]2;" << kEndMark << "%d\\033\\\\' $?\n"
      << "exec sleep 3600\n";
  fs::permissions(directory_ / "run", fs::perms::owner_all);
  // No status line: all 24 lines are the pane's.
  std::ofstream(directory_ / "tmux.conf") << "set -g status off\n";
  deadline_ = Clock::now() + kRunLimit;
  Tmux("-f " + Quoted((directory_ / "tmux.conf").string()) + " new-session -d -c " +
       Quoted(directory_.string()) + " -x " + std::to_string(kColumns) + " -y " +
       std::to_string(kLines) + " " + Quoted((directory_ / "run").string()));
  terminal_ = WithoutEmptyLinesAtTheEnd(Tmux("display-message -p '#{pane_tty}'"));
}

ConsoleSession::~ConsoleSession() {
  Tmux("kill-server");
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

std::string ConsoleSession::Tmux(const std::string& arguments) {
  const std::string command =
      "tmux -S " + Quoted((directory_ / "socket").string()) + " " + arguments + " 2>&1";
  FILE* const pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("popen tmux");
  std::string output;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) {
    output.append(chunk, got);
  }
  pclose(pipe);
  return output;
}

bool ConsoleSession::Ended() {
  return EndMarked(WithoutEmptyLinesAtTheEnd(Tmux("display-message -p '#{pane_title}'")));
}

bool ConsoleSession::EndMarked(std::string_view title) {
  if (status_ >= 0) return true;
  if (title.substr(0, kEndMark.size()) != kEndMark) return false;
  status_ = std::stoi(std::string(title.substr(kEndMark.size())));
  return true;
}

bool ConsoleSession::LimitReached(std::string_view awaited) {
  if (timed_out_) return true;
  if (Clock::now() < deadline_) return false;
  timed_out_ = true;
  const std::string screen = Screen();
  Tmux("kill-server");
  ADD_FAILURE() << "Hung: the console session of " << executable_ << " was still waiting for "
                << awaited << " after " << kRunLimit.count() << " s, with the keys \"" << typed_
                << "\" typed; the screen:\n"
                << screen;
  return true;
}

std::string ConsoleSession::Screen() {
  return WithoutEmptyLinesAtTheEnd(Tmux("capture-pane -p -S -"));
}

// The end is looked at before the screen, in one call of tmux (each call is a
// process start, which an emulated machine makes slowly): once the mark has
// been seen, the screen holds the program's last bytes, which the terminal
// carried before it.
std::string ConsoleSession::WaitForScreen(std::string_view expected,
                                          std::string (*seen_as)(std::string)) {
  for (;;) {
    const std::string look = Tmux("display-message -p '#{pane_title}' \\; capture-pane -p -S -");
    const std::size_t title_end = std::min(look.find('\n'), look.size());
    const bool ended = EndMarked(std::string_view(look).substr(0, title_end));
    std::string screen =
        WithoutEmptyLinesAtTheEnd(look.substr(std::min(title_end + 1, look.size())));
    if (seen_as != nullptr) screen = seen_as(std::move(screen));
    if (screen == expected) {
      seen_ = screen;
      return screen;
    }
    if (ended) return screen;
    if (LimitReached("the screen \"" + std::string(expected) + "\"")) return screen;
    std::this_thread::sleep_for(kPoll);
  }
}

Cursor ConsoleSession::WaitForCursor(Cursor expected) {
  for (;;) {
    std::istringstream look(Tmux("display-message -p '#{cursor_x} #{cursor_y} #{pane_title}'"));
    Cursor cursor;
    std::string title;
    look >> cursor.column >> cursor.line >> std::ws;
    std::getline(look, title);
    if (cursor == expected || EndMarked(title)) return cursor;
    if (LimitReached("the cursor at column " + std::to_string(expected.column) + ", line " +
                     std::to_string(expected.line))) {
      return cursor;
    }
    std::this_thread::sleep_for(kPoll);
  }
}

// The cursor's line counted from the first line of the screen's text, the
// lines that scrolled off included, unless the end's mark is there (-1).
int ConsoleSession::CursorLineInText() {
  std::istringstream look(Tmux("display-message -p '#{cursor_y} #{history_size} #{pane_title}'"));
  int line = 0;
  int history = 0;
  std::string title;
  look >> line >> history >> std::ws;
  std::getline(look, title);
  return EndMarked(title) ? -1 : line + history;
}

// Wine's console reads the terminal key by key and echoes the keys itself,
// but only from the program's first read on: before it, the terminal is still
// in canonical mode and echoes a key as well, and the console shows it again
// when it reads it. Elsewhere (kRawTerminal) the terminal echoes each key
// once, whenever it comes.
void ConsoleSession::WaitUntilTheConsoleReads() {
  if (kRawTerminal) return;
  while (!ReadsKeyByKey(terminal_) && !Ended()) {
    if (LimitReached("wine's console to read the terminal")) return;
    std::this_thread::sleep_for(kPoll);
  }
}

// The keys are echoed where the program has left the cursor: after what the
// last wait saw on the screen, on a new line after Enter.
void ConsoleSession::Type(std::string_view text) {
  WaitUntilTheConsoleReads();
  const std::string expected = seen_ + std::string(line_ends_, '\n') + std::string(text);
  line_ends_ = 0;
  typed_ += text;
  Tmux("send-keys -l -- " + Quoted(text));  // text may begin with "-"
  const std::string screen = WaitForScreen(expected);
  if (screen != expected && !timed_out_) {
    ADD_FAILURE() << "Typed \"" << text << "\" into the console of " << executable_
                  << "; the screen shows instead:\n"
                  << screen;
  }
}

// Enter is echoed as a line end: the cursor goes below the last line that
// the last wait saw, unless the program has ended first.
void ConsoleSession::PressEnter() {
  WaitUntilTheConsoleReads();
  const int line = static_cast<int>(std::count(seen_.begin(), seen_.end(), '\n')) + line_ends_;
  typed_ += "<Enter>";
  ++line_ends_;
  Tmux("send-keys Enter");
  for (int now = CursorLineInText(); now >= 0 && now <= line; now = CursorLineInText()) {
    if (LimitReached("the line end of Enter")) return;
    std::this_thread::sleep_for(kPoll);
  }
}

// The program's process is there and not ended (a zombie, state Z, has).
bool ConsoleSession::IsRunning() {
  if (Ended()) return false;
  std::string pid;
  std::ifstream(directory_ / "pid") >> pid;
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string line;
  if (pid.empty() || !std::getline(stat, line)) return false;
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && line.compare(name_end, 3, ") Z") != 0;
}

int ConsoleSession::WaitForEnd() {
  while (!Ended()) {
    if (LimitReached("the end")) return -1;
    std::this_thread::sleep_for(kPoll);
  }
  return status_;
}

std::string ConsoleSession::FinalScreen() {
  WaitForEnd();
  return Screen();
}

}  // namespace kvadrat::testing
