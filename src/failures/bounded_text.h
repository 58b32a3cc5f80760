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
  // each control character shown as one '?': the bytes below 32 and 127, in
  // UTF-8 the C1 controls U+0080 to U+009F (C2 80 to C2 9F), which a terminal
  // in UTF-8 mode acts on, and each byte from 80 to 9F that is no part of a
  // valid UTF-8 character, which a terminal in an 8-bit encoding (ISO 8859)
  // takes for a C1 control. Valid UTF-8 characters and the bytes A0 to FF
  // outside them (letters in ISO 8859) pass unchanged, so that to an 8-bit
  // terminal only the later bytes of a UTF-8 character can be C1 controls
  // (U+011B, e with caron, is C4 9B).
  BoundedText& Printable(std::string_view name) {
    while (!name.empty()) {
      const std::size_t character = Utf8Length(name);
      if (character == 0) {
        Put(IsC1Byte(name.front()) ? '?' : name.front());
        name.remove_prefix(1);
        continue;
      }
      if (IsControl(name.substr(0, character))) {
        Put('?');
      } else {
        *this << name.substr(0, character);
      }
      name.remove_prefix(character);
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
  static bool IsC1Byte(char byte) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x80 && value <= 0x9F;
  }

  // Whether a valid UTF-8 character is a control: C0 (below 32), DEL, or C1
  // (U+0080 to U+009F, C2 80 to C2 9F).
  static bool IsControl(std::string_view character) {
    constexpr unsigned char kFirstPrintable = 32;
    constexpr unsigned char kDelete = 127;
    constexpr unsigned char kC1Lead = 0xC2;  // U+0080 to U+00BF
    const auto first = static_cast<unsigned char>(character[0]);
    if (character.size() == 1) return first < kFirstPrintable || first == kDelete;
    return first == kC1Lead && IsC1Byte(character[1]);
  }

  // The length of the valid UTF-8 character that text begins with: its lead
  // byte gives the length and the range of the second byte, which excludes
  // the overlong forms, the surrogates and what lies beyond U+10FFFF; any
  // further byte is 80 to BF. 0 where text begins with none.
  static std::size_t Utf8Length(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char second_low = 0x80;
    unsigned char second_high = 0xBF;
    if (first < 0x80) return 1;
    if (first >= 0xC2 && first <= 0xDF) {
      length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
      length = 3;
      if (first == 0xE0) second_low = 0xA0;
      if (first == 0xED) second_high = 0x9F;
    } else if (first >= 0xF0 && first <= 0xF4) {
      length = 4;
      if (first == 0xF0) second_low = 0x90;
      if (first == 0xF4) second_high = 0x8F;
    } else {
      return 0;
    }
    if (text.size() < length) return 0;
    for (std::size_t at = 1; at < length; ++at) {
      const auto next = static_cast<unsigned char>(text[at]);
      const unsigned char low = at == 1 ? second_low : 0x80;
      const unsigned char high = at == 1 ? second_high : 0xBF;
      if (next < low || next > high) return 0;
    }
    return length;
  }

  void Put(char character) {
    if (length_ < kCapacity) text_[length_++] = character;
  }

  char text_[kCapacity];
  std::size_t length_ = 0;
};

}  // namespace kvadrat
