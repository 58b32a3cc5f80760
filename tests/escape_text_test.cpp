// The text that shows an escaped failure on standard error.
#include "failures/escape_text.h"

#include <gtest/gtest.h>

#include <string>

namespace kvadrat {
namespace {

TEST(EscapeText, FillsTheTemplate) {
  const struct {
    std::string_view message;
    std::uint32_t offset;
    std::string_view expected;
  } cases[] = {
      {"I/O error 105", 0x1A2B,
       "Exception EInOutError in module kvadrat at 00001A2B.\r\nI/O error 105.\r\n"},
      // A message that already ends with a point gets no second one.
      {"Ends with a point.", 0,
       "Exception EInOutError in module kvadrat at 00000000.\r\nEnds with a point.\r\n"},
      // An empty message gets no point either.
      {"", 0xFFFFFFFF, "Exception EInOutError in module kvadrat at FFFFFFFF.\r\n\r\n"},
      {"Point. Inside", 0xABCDEF,
       "Exception EInOutError in module kvadrat at 00ABCDEF.\r\nPoint. Inside.\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeText("EInOutError", "kvadrat", c.offset, c.message).View(), c.expected);
  }
}

// A file name comes from outside: its control characters are shown as '?',
// one each, so that it cannot drive the terminal the text is shown on.
TEST(EscapeText, ShowsControlCharactersOfTheModuleNameAsQuestionMarks) {
  const struct {
    std::string_view module_name;
    std::string_view shown;
  } cases[] = {
      {"kv\nadrat", "kv?adrat"},
      {"\x1b[2J\r", "?[2J?"},
      {std::string_view("k\0v", 3), "k?v"},
      // The edges: 31 and 127 are control bytes, 32, 126 and 128 are not.
      {"\x1f \x7e\x7f\x80", "? ~?\x80"},
      {"kvadr\xC3\xA1t", "kvadr\xC3\xA1t"},
      // U+0080 to U+009F in UTF-8 (C2 80 to C2 9F), CSI (U+009B) among them;
      // C2 before any other byte or none, and C3 80, are no C1 controls.
      {"\xC2\x80kv\xC2\x9B"
       "2J\xC2\x9F",
       "?kv?2J?"},
      {"\xC2\xA0\xC2\x7F\xC3\x80\xC2", "\xC2\xA0\xC2?\xC3\x80\xC2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeText("E", c.module_name, 1, "m").View(),
              "Exception E in module " + std::string(c.shown) + " at 00000001.\r\nm.\r\n");
  }
}

TEST(EscapeText, IsCutAfter1024Characters) {
  const std::string header = "Exception E in module m at 00000001.\r\n";
  for (std::size_t message_length : {1024 - header.size() - 3, 1024 - header.size() - 2,
                                     1024 - header.size() - 1, std::size_t{5000}}) {
    const std::string message(message_length, 'x');
    const std::string whole = header + message + ".\r\n";
    EXPECT_EQ(EscapeText("E", "m", 1, message).View(), whole.substr(0, 1024)) << message_length;
  }
}

}  // namespace
}  // namespace kvadrat
