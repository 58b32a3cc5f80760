/*
 * Keeps one pending I/O code for the process, zero meaning none, and turns it into a failure on
 * request. CheckInOut builds an EInOutError from the code, and its constructor takes the text from
 * InOutMessage: a fixed sentence for a listed code, otherwise a prefix and the number.
 */
#include "solver/in_out.h"

#include <cstring>

namespace kvadrat {

namespace {

std::int32_t in_out_code = 0;

const char* FixedInOutText(std::int32_t code) {
  switch (code) {
    case 2: return "File not found";
    case 3: return "Invalid file name";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    default: return nullptr;
  }
}

// Writes code in decimal, "-" first when negative; returns the length.
std::size_t FormatDecimal(std::int32_t code, char* out) {
  // Widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
  std::int64_t value = code;
  std::size_t length = 0;
  if (value < 0) {
    out[length++] = '-';
    value = -value;
  }
  char digits[12];
  std::size_t count = 0;
  do {
    // Digits come out lowest first: 104 is stored as 4, 0, 1 and then copied backwards.
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count != 0) out[length++] = digits[--count];
  return length;
}

}  // namespace

void RecordInOutCode(std::int32_t code) { in_out_code = code; }

std::int32_t PendingInOutCode() { return in_out_code; }

InOutText::InOutText(std::int32_t code) {
  if (const char* fixed = FixedInOutText(code)) {
    length_ = std::strlen(fixed);
    std::memcpy(text_, fixed, length_);
  } else {
    constexpr std::string_view kPrefix = "I/O error ";
    std::memcpy(text_, kPrefix.data(), kPrefix.size());
    length_ = kPrefix.size() + FormatDecimal(code, text_ + kPrefix.size());
  }
}

InOutText InOutMessage(std::int32_t code) { return InOutText(code); }

EInOutError::EInOutError(std::int32_t code) : Exception(InOutMessage(code).View()), code_(code) {}

__attribute__((noinline)) void CheckInOut() {
  if (in_out_code == 0) return;
  EInOutError failure(in_out_code);
  // Cleared before the raise, which does not return; otherwise the same code would be raised again
  // at the next check.
  in_out_code = 0;
  failure.SetLocation(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  failure.Raise();
}

}  // namespace kvadrat
