// The program under test on a console as a user has it: started in a pane of
// a tmux server of the session's own (80 columns, 24 lines), with keys typed
// into the pane and the screen read back, the way a person types and reads.
// On Linux the pane's terminal is the console; a Windows program run under
// wine gets wine's console on that terminal, one of its own or, started from
// cmd.exe, the one cmd.exe has (ConsoleStart). The session is one run: every
// wait ends at kRunLimit from its start at the latest, and the first wait
// that reaches it fails the test, naming what was awaited and what the
// screen showed. Every look at the screen is a wait for what is expected on
// it; the program's end is marked on the terminal after its last bytes (the
// pane's title), so that the screen seen after it is the last one.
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

// How the program is started in the pane.
enum class ConsoleStart {
  // From a command interpreter, whose console the program shares: the pane's
  // shell on a terminal; a Windows program is started by cmd.exe /c.
  kShared,
  // By itself, on a console of its own where the build's programs get one
  // (kConsoleOfItsOwn); elsewhere the same as kShared.
  kOwn,
};

class ConsoleSession {
 public:
  // executable: empty for the kvadrat built with the tests.
  explicit ConsoleSession(ConsoleStart start = ConsoleStart::kShared,
                          const std::string& executable = "");
  ~ConsoleSession();
  ConsoleSession(const ConsoleSession&) = delete;
  ConsoleSession& operator=(const ConsoleSession&) = delete;

  // The screen as text: its lines from the first one written (the lines that
  // scrolled off included), each without its trailing blanks, and without
  // the empty lines below the last written one.
  std::string Screen();
  // Waits until the screen is expected, or the program has ended without
  // showing it; returns the screen. With seen_as, the screen as that function
  // makes it is compared (and returned), for what differs between runs.
  std::string WaitForScreen(std::string_view expected,
                            std::string (*seen_as)(std::string) = nullptr);
  // Waits until the cursor stands there, or the program has ended; returns
  // where it stands.
  Cursor WaitForCursor(Cursor expected);

  // Types text without Enter, as keys, once the console reads keys, and
  // waits until the text stands on the screen after what the last wait saw
  // there (on a line of its own after Enter).
  void Type(std::string_view text);
  // Presses Enter once the console reads keys, and waits for its line end.
  void PressEnter();

  // Whether the program is running now, not ended; asked once its screen has
  // been awaited, it tells a program that waits for the user from one that
  // has ended after its last write (though not from one still ending).
  bool IsRunning();
  // Waits for the end; returns the exit status (-1 at the limit).
  int WaitForEnd();
  // Waits for the end; returns the screen, which is then the last one.
  std::string FinalScreen();

 private:
  std::string Tmux(const std::string& arguments);
  // Whether the end's mark, written after the program's last bytes, has
  // reached the screen; the exit status is then in status_.
  bool Ended();
  // Whether the pane's title is the end's mark, the exit status then kept.
  bool EndMarked(std::string_view title);
  // Waits until keys typed now are echoed once, by whatever reads them.
  void WaitUntilTheConsoleReads();
  // The cursor's line in the screen's text, or -1 once the program has ended.
  int CursorLineInText();
  // Whether the limit has passed; when it just has, ends the server and fails
  // the test, naming what was awaited.
  bool LimitReached(std::string_view awaited);

  std::filesystem::path directory_;  // the server's socket, the pane's script, the program's pid
  std::string terminal_;             // the pane's pseudo-terminal
  std::string executable_;
  std::string typed_;  // every key typed so far, to name the session
  std::string seen_;   // the screen the last wait saw
  int line_ends_ = 0;  // the Enters pressed since the last text typed
  int status_ = -1;
  std::chrono::steady_clock::time_point deadline_;
  bool timed_out_ = false;
};

}  // namespace kvadrat::testing
