// Standard output on a terminal: the prompt is there before the program
// waits for input, and every line as soon as it ends.
#include <gtest/gtest.h>

#include "dialogue_case.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

TEST(Terminal, PromptAndLinesArriveBeforeTheProgramWaits) {
  SKIP_WITHOUT(kRawTerminal);
  TerminalSession session;
  EXPECT_EQ(session.ReadUntil(kPrompt), kPrompt);
  session.Send("1 -3 2\r\n");
  // Both lines are on the terminal while the program waits in the pause.
  EXPECT_EQ(session.ReadUntil("x2 =    1.000\r\n"), "x1 =    2.000\r\nx2 =    1.000\r\n");
  EXPECT_TRUE(session.WaitsForInput());
  session.Send("\r\n");
  EXPECT_TRUE(session.EndsWithoutMoreInput());
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "");
}

TEST(Terminal, NumbersOnSeparateLinesAreAwaited) {
  SKIP_WITHOUT(kRawTerminal);
  TerminalSession session;
  session.ReadUntil(kPrompt);
  session.Send("1\r\n");
  session.Send("2\r\n");
  EXPECT_TRUE(session.WaitsForInput());
  session.Send("1\r\n");
  EXPECT_EQ(session.ReadUntil("x =   -1.000\r\n"), "x =   -1.000\r\n");
}

TEST(Terminal, AReportLineEndsTheRunWithoutThePause) {
  SKIP_WITHOUT(kRawTerminal);
  TerminalSession session;
  session.ReadUntil(kPrompt);
  session.Send("x 1 2\r\n");
  EXPECT_EQ(session.ReadUntil("\r\n"), "EInOutError: Invalid numeric input\r\n");
  EXPECT_TRUE(session.EndsWithoutMoreInput());
}

}  // namespace
}  // namespace kvadrat::testing
