// A failure that escaped every handler, shown on standard error: the text
//   "Exception %s in module %s at %p.\r\n%s%s\r\n"
// with the class name, the module's file name (its control bytes shown as
// '?'), the location's offset from the module's start in eight upper-case
// hexadecimal digits, the message, and "." when the message is not empty and
// does not end with one. Anything beyond kMaxEscapeTextLength characters is
// cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "failures/bounded_text.h"

namespace kvadrat {

inline constexpr std::size_t kMaxEscapeTextLength = 1024;

class EscapeText {
 public:
  EscapeText(std::string_view class_name, std::string_view module_name, std::uint32_t offset,
             std::string_view message);
  std::string_view View() const { return text_.View(); }

 private:
  BoundedText<kMaxEscapeTextLength> text_;
};

// An escaped failure as its text shows it.
struct EscapedFailure {
  std::string_view class_name;
  std::string_view message;
  std::uintptr_t location;
};

// Writes the escape text of failure to standard error in one write, then CR
// LF in a second; a failure of either write is ignored. The module is the one
// that holds the location; for a location outside every module, the
// program's own name and the bare address are shown.
void ShowEscapedFailure(const EscapedFailure& failure);

}  // namespace kvadrat
