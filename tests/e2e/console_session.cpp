#include "console_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "run_program.h"

namespace kvadrat::testing {

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kColumns = 80;
constexpr int kLines = 24;
// How often a wait looks at the screen again.
constexpr std::chrono::milliseconds kPoll{20};
// How long a program that waits for the user must stay (see StaysRunning).
constexpr std::chrono::seconds kSettle{1};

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

}  // namespace

bool TmuxIsThere() {
  return std::system("tmux -V >/dev/null 2>&1") == 0;
}

ConsoleSession::ConsoleSession(const std::string& executable)
    : executable_(executable.empty() ? KvadratPath() : executable) {
  char name[] = "/tmp/kvadrat-console-XXXXXX";
  if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
  directory_ = name;
  // The pane runs the program (through the emulator's command, if any),
  // leaves its exit status in a file of the session's folder, where the pane
  // starts, and stays, so that the last screen can be read; the server ends
  // it with the session.
  const char* const launcher = std::getenv("KVADRAT_TEST_LAUNCHER");
  std::ofstream(directory_ / "run")
      << "#!/bin/sh\n"
      << (launcher != nullptr ? launcher : "") << " " << Quoted(executable_) << "\n"
      << "echo $? > status.new && mv status.new status\n"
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

bool ConsoleSession::Ended() const {
  return fs::exists(directory_ / "status");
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

std::string ConsoleSession::WaitForScreen(std::string_view expected) {
  for (;;) {
    const bool ended = Ended();
    std::string screen = Screen();
    if (screen == expected) return screen;
    if (ended) return ScreenAtTheEnd();
    if (LimitReached("the screen \"" + std::string(expected) + "\"")) return screen;
    std::this_thread::sleep_for(kPoll);
  }
}

// tmux reads the pane's terminal on its own time: the program's last bytes
// may reach the screen a moment after the program has ended. The screen is
// final once two looks a moment apart agree.
std::string ConsoleSession::ScreenAtTheEnd() {
  std::string screen = Screen();
  for (;;) {
    std::this_thread::sleep_for(kPoll * 5);
    std::string again = Screen();
    if (again == screen) return screen;
    screen = std::move(again);
  }
}

Cursor ConsoleSession::CursorPosition() {
  std::istringstream position(Tmux("display-message -p '#{cursor_x} #{cursor_y}'"));
  Cursor cursor;
  position >> cursor.column >> cursor.line;
  return cursor;
}

// The cursor's line counted from the first line of the screen's text, the
// lines that scrolled off included.
int ConsoleSession::CursorLineInText() {
  return CursorPosition().line + std::stoi(Tmux("display-message -p '#{history_size}'"));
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

std::string ConsoleSession::ScreenWithTyped(std::string_view text) {
  const Cursor cursor = CursorPosition();
  const auto line = static_cast<std::size_t>(CursorLineInText());
  std::vector<std::string> lines;
  std::istringstream screen(Screen());
  for (std::string each; std::getline(screen, each);) lines.push_back(each);
  if (lines.size() <= line) lines.resize(line + 1);
  lines[line].resize(static_cast<std::size_t>(cursor.column), ' ');
  lines[line] += text;
  std::string joined;
  for (std::string& each : lines) {
    while (!each.empty() && each.back() == ' ') each.pop_back();
    joined += each + "\n";
  }
  return WithoutEmptyLinesAtTheEnd(joined);
}

void ConsoleSession::Type(std::string_view text) {
  WaitUntilTheConsoleReads();
  const std::string expected = ScreenWithTyped(text);
  typed_ += text;
  Tmux("send-keys -l -- " + Quoted(text));  // text may begin with "-"
  const std::string screen = WaitForScreen(expected);
  if (screen != expected && !timed_out_) {
    ADD_FAILURE() << "Typed \"" << text << "\" into the console of " << executable_
                  << "; the screen shows instead:\n"
                  << screen;
  }
}

// Enter is echoed as a line end: the cursor leaves its line, unless the
// program has ended first.
void ConsoleSession::PressEnter() {
  WaitUntilTheConsoleReads();
  const int line = CursorLineInText();
  typed_ += "<Enter>";
  Tmux("send-keys Enter");
  while (CursorLineInText() == line && !Ended()) {
    if (LimitReached("the line end of Enter")) return;
    std::this_thread::sleep_for(kPoll);
  }
}

bool ConsoleSession::StaysRunning() {
  const std::string before = Screen();
  std::this_thread::sleep_for(kSettle);
  return !Ended() && Screen() == before;
}

int ConsoleSession::WaitForEnd() {
  while (!Ended()) {
    if (LimitReached("the end")) return -1;
    std::this_thread::sleep_for(kPoll);
  }
  ScreenAtTheEnd();
  int status = -1;
  std::ifstream(directory_ / "status") >> status;
  return status;
}

}  // namespace kvadrat::testing
