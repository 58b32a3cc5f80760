#include "failures/escape_text.h"

namespace kvadrat {

EscapeText::EscapeText(std::string_view class_name, std::string_view module_name,
                       std::uint32_t offset, std::string_view message) {
  constexpr int kOffsetDigits = 8;
  text_ << "Exception " << class_name << " in module ";
  text_.Printable(module_name) << " at ";
  text_.Hexadecimal(offset, kOffsetDigits);
  text_ << ".\r\n" << message;
  if (!message.empty() && message.back() != '.') text_ << ".";
  text_ << "\r\n";
}

}  // namespace kvadrat
