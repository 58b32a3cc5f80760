/*
 * Builds the report of an escaped failure in a fixed buffer on the stack and writes it to standard
 * error, so the text needs no heap memory.
 */
#include "failures/escape_text.h"

#include "platform/module.h"
#include "platform/standard_streams.h"

namespace kvadrat {

EscapeText::EscapeText(std::string_view class_name, std::string_view module_name,
                       std::uint32_t offset, std::string_view message) {
  constexpr int kOffsetDigits = 8;
  text_ << "Exception " << class_name << " in module ";
  text_.Printable(module_name) << " at ";
  text_.Hexadecimal(offset, kOffsetDigits);
  text_ << ".\r\n" << message;
  // The empty test must come first, since back() needs a character to read; "Disk full" gains a
  // dot here.
  if (!message.empty() && message.back() != '.') text_ << ".";
  text_ << "\r\n";
}

void ShowEscapedFailure(const EscapedFailure& failure) {
  platform::Module module = platform::ModuleOf(failure.location);
  std::uintptr_t start = module.start;
  if (!module.found) {
    // Code outside every loaded module: name the program itself and show the
    // bare address.
    module = platform::ModuleOf(reinterpret_cast<std::uintptr_t>(&ShowEscapedFailure));
    start = 0;
  }
  const EscapeText text(failure.class_name, module.file_name,
                        static_cast<std::uint32_t>(failure.location - start), failure.message);
  platform::Streams().WriteError(text.View().data(), text.View().size());
  // When the text is cut at its capacity its own CR LF is lost, and this one still ends the line.
  platform::Streams().WriteError("\r\n", 2);
}

}  // namespace kvadrat
