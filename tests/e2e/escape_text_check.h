// The text that shows an escaped failure on standard error, as the
// end-to-end tests check it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace kvadrat::testing {

// A coefficient beyond the double range after an invalid one: the overflow is
// reported, then the pending invalid input escapes the handler.
inline const std::string kInvalidThenOverflow = "x 1e400 1\r\n";

// Whether text is exactly what is shown for an escaped failure; the eight
// digits of the location differ between builds, so any upper-case
// hexadecimal digits stand for them.
inline ::testing::AssertionResult IsEscapeText(const std::string& text, std::string_view class_name,
                                               std::string_view module,
                                               std::string_view second_line) {
  const std::string head =
      "Exception " + std::string(class_name) + " in module " + std::string(module) + " at ";
  const std::string tail = ".\r\n" + std::string(second_line) + "\r\n\r\n";
  constexpr std::size_t kDigits = 8;
  const bool matches =
      text.size() == head.size() + kDigits + tail.size() && text.starts_with(head) &&
      text.ends_with(tail) &&
      text.find_first_not_of("0123456789ABCDEF", head.size()) == head.size() + kDigits;
  if (matches) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "not the escape text of " << class_name << ": \"" << text << "\"";
}

}  // namespace kvadrat::testing
