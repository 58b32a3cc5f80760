// I/O failures: the codes the program records itself, the message of every
// code, and the failure class that carries a code.
#pragma once

#include <cstdint>
#include <string_view>

#include "failures/bounded_text.h"
#include "failures/exception.h"

namespace kvadrat {

// The program's own I/O codes: those it records itself, and two more that
// have a message. Every other code is an operating-system error code in the
// numbering of platform/error_codes.h.
inline constexpr std::int32_t kInOutReadBeyondEnd = 100;
inline constexpr std::int32_t kInOutDiskFull = 101;
inline constexpr std::int32_t kInOutInputNotOpen = 104;
inline constexpr std::int32_t kInOutOutputNotOpen = 105;
inline constexpr std::int32_t kInOutInvalidNumericInput = 106;

// The message for code: the text of the message table, or "I/O error "
// followed by the code in decimal.
class InOutMessage {
 public:
  explicit InOutMessage(std::int32_t code);
  std::string_view View() const { return text_.View(); }

 private:
  BoundedText<32> text_;
};

class EInOutError : public Exception {
 public:
  static constexpr std::string_view kClassName = "EInOutError";
  explicit EInOutError(std::int32_t code) : Exception(InOutMessage(code).View()), code_(code) {}
  std::string_view ClassName() const override { return kClassName; }
  std::int32_t Code() const { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace kvadrat
