// A text assembled piece by piece in a buffer whose capacity is set when the
// program is compiled, so that building it needs no heap memory, also when the
// heap has nothing left. What does not fit is cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvadrat {

template <std::size_t kCapacity>
class BoundedText {
 public:
  BoundedText() = default;
  explicit BoundedText(std::string_view text) { *this << text; }

  BoundedText& operator<<(std::string_view piece) {
    for (char character : piece) Put(character);
    return *this;
  }

  // A name that comes from outside the program, such as a file name, with
  // each control character shown as one '?': the bytes below 32 and 127, and
  // in UTF-8 the C1 controls U+0080 to U+009F (C2 80 to C2 9F), which a
  // terminal in UTF-8 mode acts on as well. So a name cannot move a
  // terminal's cursor or start an escape sequence. Other bytes pass unchanged.
  BoundedText& Printable(std::string_view name) {
    while (!name.empty()) {
      const std::size_t control = ControlLength(name);
      Put(control == 0 ? name.front() : '?');
      name.remove_prefix(control == 0 ? 1 : control);
    }
    return *this;
  }

  // Upper-case hexadecimal with at least least_digits digits, leading zeros
  // filling up to that; never fewer digits than the value needs.
  BoundedText& Hexadecimal(std::uint64_t value, int least_digits) {
    char digits[16];
    int count = 0;
    do {
      digits[count++] = "0123456789ABCDEF"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    for (int zeros = least_digits - count; zeros > 0; --zeros) Put('0');
    while (count > 0) Put(digits[--count]);
    return *this;
  }

  // Decimal, "-" first when negative.
  BoundedText& Decimal(std::int64_t value) {
    // The magnitude as unsigned, so that the most negative value has one too.
    std::uint64_t magnitude = static_cast<std::uint64_t>(value);
    if (value < 0) {
      Put('-');
      magnitude = 0 - magnitude;
    }
    char digits[20];
    int count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0) Put(digits[--count]);
    return *this;
  }

  std::string_view View() const { return {text_, length_}; }

 private:
  // The length of the control character that text begins with, 0 for none.
  static std::size_t ControlLength(std::string_view text) {
    constexpr unsigned char kFirstPrintable = 32;
    constexpr unsigned char kDelete = 127;
    constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+00BF in UTF-8
    constexpr unsigned char kFirstC1Trail = 0x80;
    constexpr unsigned char kLastC1Trail = 0x9F;
    const auto first = static_cast<unsigned char>(text[0]);
    if (first < kFirstPrintable || first == kDelete) return 1;
    if (first != kC1Lead || text.size() < 2) return 0;
    const auto second = static_cast<unsigned char>(text[1]);
    return second >= kFirstC1Trail && second <= kLastC1Trail ? 2 : 0;
  }

  void Put(char character) {
    if (length_ < kCapacity) text_[length_++] = character;
  }

  char text_[kCapacity];
  std::size_t length_ = 0;
};

}  // namespace kvadrat
