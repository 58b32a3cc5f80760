#include "console_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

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

void ConsoleSession::Type(std::string_view text) {
  typed_ += text;
  Tmux("send-keys -l -- " + Quoted(text));  // text may begin with "-"
}

void ConsoleSession::PressEnter() {
  typed_ += "<Enter>";
  Tmux("send-keys Enter");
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
