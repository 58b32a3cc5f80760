// The program under test on a console as a user has it: started in a pane of
// a tmux server of the session's own (80 columns, 24 lines), with keys typed
// into the pane and the screen read back, the way a person types and reads.
// On Linux the pane's terminal is the console; a Windows program run under
// wine gets wine's console on that terminal. The session is one run: every
// wait ends at kRunLimit from its start at the latest, and the first wait
// that reaches it fails the test, naming what was awaited and what the
// screen showed.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace kvadrat::testing {

// Whether tmux can be started here; the console tests need it (.ci/run
// installs it).
bool TmuxIsThere();

// Where the cursor stands: column and line from 0, on the visible screen.
struct Cursor {
  int column = -1;
  int line = -1;
  bool operator==(const Cursor&) const = default;
};

class ConsoleSession {
 public:
  // executable: empty for the kvadrat built with the tests.
  explicit ConsoleSession(const std::string& executable = "");
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // The screen as text: its lines from the first one written (the lines that
  // scrolled off included), each without its trailing blanks, and without
  // the empty lines below the last written one.
  std::string Screen();
  // Waits until the screen is expected, or the program has ended without
  // showing it; returns the screen.
  std::string WaitForScreen(std::string_view expected);
  Cursor CursorPosition();

  // Types text without Enter, as keys, once the console reads keys, and
  // waits until the text stands on the screen at the cursor.
  void Type(std::string_view text);
  // Presses Enter once the console reads keys.
  void PressEnter();

  // Whether the program is still running a second after this is asked, its
  // screen unchanged: a program that ends after its last write does so at
  // once, so one still there a second later is waiting for the user.
  bool StaysRunning();
  // Waits for the end, and for its last bytes on the screen; returns the
  // exit status (-1 at the limit).
  int WaitForEnd();

 private:
  std::string Tmux(const std::string& arguments);
  bool Ended() const;
  // The screen once the program has ended and its last bytes are on it.
  std::string ScreenAtTheEnd();
  // Waits until keys typed now are echoed once, by whatever reads them.
  void WaitUntilTheConsoleReads();
  int CursorLineInText();
  // The screen with text typed at the cursor.
  std::string ScreenWithTyped(std::string_view text);
  // Whether the limit has passed; when it just has, ends the server and fails
  // the test, naming what was awaited.
  bool LimitReached(std::string_view awaited);

  std::filesystem::path directory_;  // the server's socket, the pane's script, the status
  std::string terminal_;             // the pane's pseudo-terminal
  std::string executable_;
  std::string typed_;  // every key typed so far, to name the session
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
};

}  // namespace kvadrat::testing
