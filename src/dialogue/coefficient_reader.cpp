#include "dialogue/coefficient_reader.h"

#include <algorithm>
#include <cstdint>

#include "platform/standard_streams.h"
#include "solver/in_out.h"

namespace kvadrat {

namespace {

// ---------------------------------------------------------------------------
// Standard input as a stream of bytes.
//
// Input is read through one buffer and consumed strictly in order; the byte
// just read can be put back. End of input is final once the stream has ended,
// once a closed pipe has been seen, or once a byte 26 stands next: that byte
// is never consumed, so nothing from it on is read. A failed read, or input
// that cannot be opened, only makes that one read report end of input; its
// code is recorded and the next read tries the stream again.
// ---------------------------------------------------------------------------

constexpr int kEndOfInput = -1;
constexpr unsigned char kEndOfFileMark = 26;  // Ctrl+Z
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kLastBlank = 32;
// A read that fails because the writing end of a pipe has gone is the end of
// the stream, not a failure.
constexpr std::int32_t kBrokenPipe = 109;
constexpr std::size_t kBufferCapacity = 4096;

struct InputState {
  char buffer[kBufferCapacity];
  std::size_t position = 0;  // next unconsumed byte
  std::size_t filled = 0;    // bytes of the last read
  bool opened = false;       // input is opened by the first read
  bool ended = false;        // end of input for good
};

InputState input;

// One read of the stream into the buffer; false when this read reports end
// of input.
bool FillBuffer() {
  platform::StandardStreams& streams = platform::Streams();
  if (!input.opened) {
    if (!streams.InputAvailable()) {
      RecordInOutCode(kInputNotOpen);
      return false;
    }
    input.opened = true;
  }
  const platform::ReadResult result = streams.ReadInput(input.buffer, kBufferCapacity);
  if ((result.error == 0 && result.bytes == 0) || result.error == kBrokenPipe) {
    input.ended = true;
    return false;
  }
  if (result.error != 0) {
    RecordInOutCode(result.error);
    return false;
  }
  input.position = 0;
  input.filled = result.bytes;
  return true;
}

// The next byte, consumed, or kEndOfInput.
int ReadByte() {
  if (input.ended) return kEndOfInput;
  if (input.position == input.filled && !FillBuffer()) return kEndOfInput;
  const auto byte = static_cast<unsigned char>(input.buffer[input.position]);
  if (byte == kEndOfFileMark) {
    input.ended = true;
    return kEndOfInput;
  }
  ++input.position;
  return byte;
}

// Puts back the byte that ReadByte has just returned; it is still in the
// buffer, since only a read past the buffer's end refills it.
void UnreadByte() {
  --input.position;
}

// Collects the token that starts at the next byte, which is not a blank:
// bytes of 33 or more, at most kMaxTokenLength of them. A blank ends it and
// stays unconsumed; after the last byte that fits nothing more is read, so
// the rest of a longer run becomes the next token.
std::size_t CollectToken(char (&token)[kMaxTokenLength]) {
  std::size_t length = 0;
  while (length < kMaxTokenLength) {
    const int byte = ReadByte();
    if (byte == kEndOfInput) break;
    if (byte <= kLastBlank) {
      UnreadByte();
      break;
    }
    token[length++] = static_cast<char>(byte);
  }
  return length;
}

// ---------------------------------------------------------------------------
// Numbers.
//
//   number   = [sign] mantissa [exponent], at least one character after the sign
//   mantissa = digits ["." digits], each run of digits possibly empty
//   exponent = ("e" | "E") [sign] digit {digit}
//
// The text is ASCII: a byte above 127 matches nothing in it and makes the
// text invalid.
// ---------------------------------------------------------------------------

// From this total exponent on the value is infinite, and from its negative on
// zero; in between it is scaled by ScaleByPowerOfTen.
constexpr std::int64_t kInfiniteExponent = 5120;
// Exponent digits count at full value; beyond this bound the value no longer
// matters, so accumulation stops growing there and cannot overflow.
constexpr std::int64_t kExponentBound = 1'000'000'000'000'000;

struct NumberParts {
  bool negative = false;
  std::string_view whole_digits;     // mantissa digits before the point
  std::string_view fraction_digits;  // mantissa digits after the point
  std::string_view mantissa;         // both, with the point between them
  bool exponent_negative = false;
  std::string_view exponent_digits;  // empty when there is no exponent
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ == text_.size(); }
  std::size_t Position() const { return at_; }
  bool Take(char c) {
    if (AtEnd() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  std::string_view TakeDigits() {
    const std::size_t start = at_;
    while (!AtEnd() && IsDigit(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Splits text by the number syntax; false when it does not match as a whole.
bool SplitNumber(std::string_view text, NumberParts& parts) {
  TextCursor cursor(text);
  // 1. An optional sign, which must not be all there is.
  parts.negative = cursor.Take('-');
  if (!parts.negative) cursor.Take('+');
  if (cursor.AtEnd()) return false;
  // 2. The mantissa: digits, then optionally a point and more digits.
  const std::size_t mantissa_start = cursor.Position();
  parts.whole_digits = cursor.TakeDigits();
  if (cursor.Take('.')) parts.fraction_digits = cursor.TakeDigits();
  parts.mantissa = text.substr(mantissa_start, cursor.Position() - mantissa_start);
  // 3. An optional exponent with an optional sign and at least one digit.
  if (cursor.Take('e') || cursor.Take('E')) {
    parts.exponent_negative = cursor.Take('-');
    if (!parts.exponent_negative) cursor.Take('+');
    parts.exponent_digits = cursor.TakeDigits();
    if (parts.exponent_digits.empty()) return false;
  }
  // 4. Nothing else may follow.
  return cursor.AtEnd();
}

std::int64_t ExponentValue(const NumberParts& parts) {
  std::int64_t exponent = 0;
  for (char digit : parts.exponent_digits) {
    exponent = std::min(exponent * 10 + (digit - '0'), kExponentBound);
  }
  return parts.exponent_negative ? -exponent : exponent;
}

Extended PositiveInfinity() {
  return Extended::FromBits(0x7FFF, std::uint64_t{1} << 63);
}

// The unsigned value of a valid number.
Extended MagnitudeOf(const NumberParts& parts) {
  // 1. D: every mantissa digit, those before and after the point, in order
  //    as one integer.
  const Extended digits = AccumulateDigits(parts.mantissa);
  // 2. Digits that are all zero read as zero whatever the exponent.
  if (IsZero(digits)) return digits;
  // 3. n := E - F, the power of ten that D is scaled by.
  const std::int64_t power =
      ExponentValue(parts) - static_cast<std::int64_t>(parts.fraction_digits.size());
  // 4. Out of range powers give infinity or zero without arithmetic; in range,
  //    a result beyond the extended range is an overflow fault.
  if (power >= kInfiniteExponent) return PositiveInfinity();
  if (power <= -kInfiniteExponent) return Extended{};
  return ScaleByPowerOfTen(digits, static_cast<int>(power));
}

}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
  NumberParts parts;
  if (!SplitNumber(text, parts)) return {Extended{}, false};
  const Extended magnitude = MagnitudeOf(parts);
  // A leading '-' negates exactly, also zero and infinity.
  return {parts.negative ? -magnitude : magnitude, true};
}

Extended ReadCoefficient() {
  // 1. Skip blanks; at end of input the coefficient is +0 and nothing is recorded.
  if (SkipBlanks()) return Extended{};
  // 2. Collect the token.
  char token[kMaxTokenLength];
  const std::size_t length = CollectToken(token);
  // 3. Its bytes are its text; only ASCII can make a valid number.
  const ParsedNumber number = ParseNumber({token, length});
  // 4. An invalid token records its code; its value, zero, stores without a fault.
  if (!number.valid) RecordInOutCode(kInvalidNumericInput);
  return number.value;
}

bool SkipBlanks() {
  for (;;) {
    const int byte = ReadByte();
    if (byte == kEndOfInput) return true;
    if (byte > kLastBlank) {
      UnreadByte();
      return false;
    }
  }
}

void SkipLine() {
  for (;;) {
    const int byte = ReadByte();
    if (byte == kEndOfInput || byte == kLineFeed) return;
  }
}

void CloseInput() { input = InputState{}; }


}  // namespace kvadrat
