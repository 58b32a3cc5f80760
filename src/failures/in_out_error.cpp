/*
 * Turns an I/O code into its message: the constructor asks TableText for a fixed text and falls
 * back to the number when that returns null.
 */
#include "failures/in_out_error.h"

#include "platform/error_codes.h"

namespace kvadrat {

namespace {

// The codes with a text of their own.
const char* TableText(std::int32_t code) {
  switch (code) {
    case platform::kErrorFileNotFound:
      return "File not found";
    case platform::kErrorPathNotFound:
      return "Invalid file name";
    case platform::kErrorTooManyOpenFiles:
      return "Too many open files";
    case platform::kErrorAccessDenied:
      return "File access denied";
    case kInOutReadBeyondEnd:
      return "Read beyond end of file";
    case kInOutDiskFull:
      return "Disk full";
    case kInOutInvalidNumericInput:
      return "Invalid numeric input";
    default:
      return nullptr;
  }
}

}  // namespace

InOutMessage::InOutMessage(std::int32_t code) {
  if (const char* fixed = TableText(code)) {
    text_ << fixed;
  } else {
    // Code 104 has no row and reads "I/O error 104"; the longest case, -2147483648, takes 21 of
    // the buffer's 32 characters.
    text_ << "I/O error ";
    text_.Decimal(code);
  }
}

}  // namespace kvadrat
