#include "failures/in_out_error.h"

namespace kvadrat {

namespace {

// The codes with a text of their own.
const char* FixedInOutText(std::int32_t code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid file name";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case kInvalidNumericInput: return "Invalid numeric input";
    default: return nullptr;
  }
}

}  // namespace

InOutMessage::InOutMessage(std::int32_t code) {
  if (const char* fixed = FixedInOutText(code)) {
    text_ << fixed;
  } else {
    text_ << "I/O error ";
    text_.Decimal(code);
  }
}

}  // namespace kvadrat
