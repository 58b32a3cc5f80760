// The pending I/O failure code. Reading and writing never raise: they record
// a code here, a later code replacing an earlier one, and go on as they would
// without it. CheckInOut, placed at fixed points of the dialogue, turns a
// pending code into an EInOutError.
#pragma once

#include <cstdint>
#include <string_view>

#include "solver/failure.h"

namespace kvadrat {

// Codes the program records itself; every other code is an operating-system
// error code in the numbering of the message table.
inline constexpr std::int32_t kInvalidNumericInput = 106;
inline constexpr std::int32_t kInputNotOpen = 104;
inline constexpr std::int32_t kOutputNotOpen = 105;

void RecordInOutCode(std::int32_t code);
std::int32_t PendingInOutCode();

// The message of the I/O message table for code.
class InOutText {
 public:
  explicit InOutText(std::int32_t code);
  std::string_view View() const { return {text_, length_}; }

 private:
  char text_[32];
  std::size_t length_;
};
InOutText InOutMessage(std::int32_t code);

class EInOutError : public Exception {
 public:
  static constexpr std::string_view kClassName = "EInOutError";
  explicit EInOutError(std::int32_t code);
  std::string_view ClassName() const override { return kClassName; }
  [[noreturn]] void Raise() const override { throw *this; }
  std::int32_t Code() const { return code_; }

 private:
  std::int32_t code_;
};

// If a code is pending, clears it and raises an EInOutError for it, located
// right after the call.
void CheckInOut();

}  // namespace kvadrat
