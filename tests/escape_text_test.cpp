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
      // The edges: 31 and 127 are control bytes, 32 and 126 are not.
      {"\x1f \x7e\x7f", "? ~?"},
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

// A byte from 80 to 9F is a C1 control to a terminal in an 8-bit encoding
// (ISO 8859): outside a valid UTF-8 character it is shown as '?', one each.
// Valid UTF-8 characters that are no controls, and bytes A0 to FF outside one
// (Latin-2 letters), pass unchanged.
TEST(EscapeText, ShowsC1BytesOutsideUtf8CharactersAsQuestionMarks) {
  const struct {
    const char* why;
    std::string_view module_name;
    std::string_view shown;
  } cases[] = {
      // Valid characters of each length, at the edges of their ranges.
      {"two bytes", "\xC2\xA0\xDF\xBF\xC4\x9B", "\xC2\xA0\xDF\xBF\xC4\x9B"},
      {"three bytes", "\xE0\xA0\x80\xE2\x80\x9B\xED\x9F\xBF\xEF\xBF\xBF",
       "\xE0\xA0\x80\xE2\x80\x9B\xED\x9F\xBF\xEF\xBF\xBF"},
      {"four bytes", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      // The name that cleared a screen in ISO 8859-2: CSI (9B) alone.
      {"lone CSI",
       "kv\x9b"
       "2J\x9b"
       "5;1HPODVRH",
       "kv?2J?5;1HPODVRH"},
      {"lone 80 to 9F", "\x80\x8F\x90\x9F", "????"},
      {"lone A0 to BF", "\xA0\xBF", "\xA0\xBF"},
      {"Latin-2 letters", "kvadr\xE1t \xE8\xED\xB9\xBE", "kvadr\xE1t \xE8\xED\xB9\xBE"},
      {"a lead at the end", "kv\xC4", "kv\xC4"},
      {"cut short",
       "\xE2\x80"
       "a\xF0\x9F\x98",
       "\xE2?a\xF0??"},
      {"a lead before a lead", "\xC4\xC4\x9B", "\xC4\xC4\x9B"},
      {"overlong", "\xC0\x9B\xC1\xBF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
       "\xC0?\xC1\xBF\xE0?\xBF\xF0?\xBF\xBF"},
      {"a surrogate", "\xED\xA0\x80", "\xED\xA0?"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80\xF5\x80", "\xF4???\xF5?"},
      {"no lead bytes", "\xF8\x88\xFE\xFF", "\xF8?\xFE\xFF"},
      // A C1 control in UTF-8 is one '?'; so is the C0 control after a lead.
      {"C1 in UTF-8", "\xC2\x9B\xC2\x85", "??"},
      {"C0 after a lead", "\xC2\x1B[2J", "\xC2?[2J"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeText("E", c.module_name, 1, "m").View(),
              "Exception E in module " + std::string(c.shown) + " at 00000001.\r\nm.\r\n")
        << c.why;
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
