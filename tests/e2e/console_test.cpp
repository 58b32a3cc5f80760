// The dialogue on a console, read off the screen as a user sees it: the
// prompt before any key is typed, the answer once the line is typed, the
// program waiting until Enter, the report line, the text of an escaped
// failure, the exit status, numbers typed line by line. The screens are the Linux build's on a
// terminal; a Windows build run under wine, on wine's console shared with cmd.exe, must show the
// very same ones (its module name is its own file name, kvadrat.exe). On a console of the
// program's own, which closes with it, a report line and an escaped failure wait for Enter too.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console_session.h"
#include "dialogue_case.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(TmuxIsThere()) << "tmux is missing (Debian: tmux)"; }
};

// The escape text's location differs between builds: its eight digits are
// masked.
std::string WithLocationMasked(std::string screen) {
  const std::string at = " at ";
  const std::size_t found = screen.find(" in module ");
  if (found == std::string::npos) return screen;
  const std::size_t digits = screen.find(at, found) + at.size();
  if (digits < at.size() || digits + 8 > screen.size()) return screen;
  return screen.replace(digits, 8, "########");
}

TEST_F(Console, ThePromptThenTheAnswerThenThePauseUntilEnter) {
  ConsoleSession console;
  EXPECT_EQ(console.WaitForScreen(kPrompt), kPrompt);
  EXPECT_EQ(console.WaitForCursor(Cursor{14, 0}), (Cursor{14, 0}));
  EXPECT_TRUE(console.IsRunning());  // nothing typed yet
  console.Type("1 -3 2");
  console.PressEnter();
  const std::string answer = kPrompt + "1 -3 2\nx1 =    2.000\nx2 =    1.000";
  EXPECT_EQ(console.WaitForScreen(answer), answer);
  EXPECT_EQ(console.WaitForCursor(Cursor{0, 3}), (Cursor{0, 3}));
  EXPECT_TRUE(console.IsRunning());  // the pause
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 0);
  EXPECT_EQ(console.FinalScreen(), answer);
}

TEST_F(Console, NumbersOnSeparateLinesAreAwaited) {
  ConsoleSession console;
  console.WaitForScreen(kPrompt);
  console.Type("1");
  console.PressEnter();
  console.Type("2");
  console.PressEnter();
  EXPECT_EQ(console.WaitForScreen(kPrompt + "1\n2"), kPrompt + "1\n2");
  EXPECT_TRUE(console.IsRunning());  // c is still to come
  console.Type("1");
  console.PressEnter();
  const std::string answer = kPrompt + "1\n2\n1\nx =   -1.000";
  EXPECT_EQ(console.WaitForScreen(answer), answer);
  EXPECT_TRUE(console.IsRunning());  // the pause
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 0);
  EXPECT_EQ(console.FinalScreen(), answer);
}

TEST_F(Console, AReportLineEndsTheRunWithoutThePause) {
  ConsoleSession console;
  console.WaitForScreen(kPrompt);
  console.Type("x 1 2");
  console.PressEnter();
  const std::string report = kPrompt + "x 1 2\nEInOutError: Invalid numeric input";
  EXPECT_EQ(console.WaitForScreen(report), report);
  EXPECT_EQ(console.WaitForEnd(), 0);
  EXPECT_EQ(console.FinalScreen(), report);
}

TEST_F(Console, AnEscapedFailureIsShownAfterTheReportLine) {
  ConsoleSession console;
  console.WaitForScreen(kPrompt);
  console.Type("x 1e400 1");
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 1);
  EXPECT_EQ(WithLocationMasked(console.FinalScreen()),
            kPrompt + "x 1e400 1\n" + "EOverflow: Floating point overflow\n" +
                "Exception EInOutError in module " + FileNameOf(KvadratPath()) + " at ########.\n" +
                "Invalid numeric input.");
}

// Numbers typed on separate lines, the last one overflowing: the report
// comes right after that line, the numbers after it are never awaited, and
// there is no pause.
struct OverflowingLines {
  const char* name;
  std::vector<std::string> lines;  // the last one overflows
};

void PrintTo(const OverflowingLines& c, std::ostream* os) {
  *os << c.name;
}

class ConsoleLines : public Console, public ::testing::WithParamInterface<OverflowingLines> {};

TEST_P(ConsoleLines, TheReportFollowsTheOverflowingLine) {
  ConsoleSession console;
  std::string screen = kPrompt;
  console.WaitForScreen(screen);
  const std::vector<std::string>& lines = GetParam().lines;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    console.Type(lines[index]);
    console.PressEnter();
    screen += (index == 0 ? "" : "\n") + lines[index];
    if (index + 1 < lines.size()) {
      EXPECT_EQ(console.WaitForScreen(screen), screen);
      EXPECT_TRUE(console.IsRunning());  // the next number is awaited
    }
  }
  screen += "\nEOverflow: Floating point overflow";
  EXPECT_EQ(console.WaitForScreen(screen), screen);
  EXPECT_EQ(console.WaitForEnd(), 0);  // nothing more awaited, no pause
  EXPECT_EQ(console.FinalScreen(), screen);
}

const auto kOverflowingLines = ::testing::Values(
    OverflowingLines{"StoreOfA", {"1e400"}}, OverflowingLines{"ReadOfB", {"1", "1e5000"}},
    OverflowingLines{"StoreOfC", {"1", "2", "-2e308"}},
    OverflowingLines{"DiscriminantAfterC", {"1", "1e200", "1"}});

std::string CaseName(const ::testing::TestParamInfo<OverflowingLines>& info) {
  return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Typed, ConsoleLines, kOverflowingLines, CaseName);

// A console of the program's own, which closes when the program ends (a
// double-clicked program's): every end waits for Enter, that of a report line
// and of an escaped failure too, and then comes with the status it would have
// had. The Enter awaited is one pressed after the last line was shown.
class OwnConsole : public Console {
 protected:
  void SetUp() override {
    Console::SetUp();
    SKIP_WITHOUT(kConsoleOfItsOwn);
  }
};

TEST_F(OwnConsole, TheAnswerWaitsForEnter) {
  ConsoleSession console(ConsoleStart::kOwn);
  console.WaitForScreen(kPrompt);
  console.Type("1 -3 2");
  console.PressEnter();
  const std::string answer = kPrompt + "1 -3 2\nx1 =    2.000\nx2 =    1.000";
  EXPECT_EQ(console.WaitForScreen(answer), answer);
  EXPECT_TRUE(console.IsRunning());
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 0);
  EXPECT_EQ(console.FinalScreen(), answer);
}

// A decimal comma, the likeliest slip, and a letter.
TEST_F(OwnConsole, AReportLineWaitsForEnter) {
  for (const std::string typed : {"1,5 2 1", "x 1 2"}) {
    SCOPED_TRACE(typed);
    ConsoleSession console(ConsoleStart::kOwn);
    console.WaitForScreen(kPrompt);
    console.Type(typed);
    console.PressEnter();
    const std::string report = kPrompt + typed + "\nEInOutError: Invalid numeric input";
    EXPECT_EQ(console.WaitForScreen(report), report);
    EXPECT_TRUE(console.IsRunning());
    console.PressEnter();
    EXPECT_EQ(console.WaitForEnd(), 0);
    EXPECT_EQ(console.FinalScreen(), report);
  }
}

TEST_F(OwnConsole, AnEscapedFailureWaitsForEnterThenEndsWithStatus1) {
  ConsoleSession console(ConsoleStart::kOwn);
  console.WaitForScreen(kPrompt);
  console.Type("x 1e400 1");
  console.PressEnter();
  const std::string shown = kPrompt + "x 1e400 1\n" + "EOverflow: Floating point overflow\n" +
                            "Exception EInOutError in module " + FileNameOf(KvadratPath()) +
                            " at ########.\n" + "Invalid numeric input.";
  EXPECT_EQ(console.WaitForScreen(shown, WithLocationMasked), shown);
  EXPECT_TRUE(console.IsRunning());
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 1);
  EXPECT_EQ(WithLocationMasked(console.FinalScreen()), shown);
}

// Numbers typed on separate lines, the last one overflowing as it is read or
// stored: the rest of its line, already typed, is not the Enter awaited.
class OwnConsoleLines : public OwnConsole,
                        public ::testing::WithParamInterface<OverflowingLines> {};

TEST_P(OwnConsoleLines, TheReportWaitsForEnter) {
  ConsoleSession console(ConsoleStart::kOwn);
  std::string screen = kPrompt;
  console.WaitForScreen(screen);
  for (const std::string& line : GetParam().lines) {
    console.Type(line);
    console.PressEnter();
    screen += (screen == kPrompt ? "" : "\n") + line;
  }
  screen += "\nEOverflow: Floating point overflow";
  EXPECT_EQ(console.WaitForScreen(screen), screen);
  EXPECT_TRUE(console.IsRunning());
  console.PressEnter();
  EXPECT_EQ(console.WaitForEnd(), 0);
  EXPECT_EQ(console.FinalScreen(), screen);
}

INSTANTIATE_TEST_SUITE_P(Typed, OwnConsoleLines, kOverflowingLines, CaseName);

}  // namespace
}  // namespace kvadrat::testing
