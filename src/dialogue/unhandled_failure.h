// A failure that escapes the dialogue's failure handler: what standard output
// still buffers is written out, the failure is shown on standard error, and
// the process ends with exit status 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "solver/failure.h"

namespace kvadrat {

inline constexpr std::size_t kMaxEscapeTextLength = 1024;

// The text that shows an escaped failure on standard error:
//   "Exception %s in module %s at %p.\r\n%s%s\r\n"
// with the class name, the module's file name, the location's offset from the
// module's start in eight upper-case hexadecimal digits, the message, and "."
// when the message is not empty and does not end with one. Anything beyond
// kMaxEscapeTextLength characters is cut.
class EscapeText {
 public:
  EscapeText(std::string_view class_name, std::string_view module_name, std::uint32_t offset,
             std::string_view message);
  std::string_view View() const { return {text_, length_}; }

 private:
  void Append(std::string_view part);

  char text_[kMaxEscapeTextLength];
  std::size_t length_ = 0;
};

// Writes the escape text of failure to standard error in one write, then CR
// LF in a second; a failure of either write is ignored.
void ShowEscapedFailure(const Exception& failure);

// For a failure that no handler took: writes out standard output (a failure
// of that is shown instead, once), shows the failure and ends the program
// with exit status 1.
[[noreturn]] void ReportUnhandledFailure(const Exception& failure);

// The same for the object being handled when it is not an Exception: the
// class name is that of its type, and the message is empty.
[[noreturn]] void ReportUnhandledForeignFailure();

// The display for unhandled failures: a failure raised where no handler
// stands, or leaving code that must not raise, is reported as above instead
// of aborting the process.
void InstallUnhandledFailureDisplay();
void RemoveUnhandledFailureDisplay();

}  // namespace kvadrat
