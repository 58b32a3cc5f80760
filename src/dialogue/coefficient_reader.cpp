#include "dialogue/coefficient_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// A number's text taken apart in one pass.
struct NumberParts {
  bool negative = false;
  // The leading mantissa digits as one integer, exact while they fit.
  std::uint64_t leading_digits = 0;
  // The rest of the mantissa from the first digit that did not fit, a '.'
  // included; empty when every digit fits.
  std::string_view more_digits;
  // n = E - F: the exponent's value less the number of digits after the point.
  std::int64_t power = 0;
};

constexpr unsigned kNoDigit = 10;

// Whether the eight bytes at text are all digits: each byte's high half is 3,
// and adding 6 leaves it 3, which holds for '0' to '9' alone. A carry out of
// one byte's sum only arises from a byte that already fails the first test.
bool AreEightDigits(const char* text) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
  constexpr std::uint64_t kThrees = 0x3030303030303030;
  constexpr std::uint64_t kSixes = 0x0606060606060606;
  std::uint64_t bytes;
  std::memcpy(&bytes, text, 8);
  return (bytes & kHighHalves) == kThrees && ((bytes + kSixes) & kHighHalves) == kThrees;
}

// Walks the text once, left to right.
class NumberScanner {
 public:
  explicit NumberScanner(std::string_view text) : at_(text.data()), end_(at_ + text.size()) {}

  bool AtEnd() const { return at_ == end_; }

  // The value of the digit at the cursor; above 9 where there is none.
  unsigned DigitHere() const {
    return AtEnd() ? kNoDigit : static_cast<unsigned char>(*at_) - unsigned{'0'};
  }

  bool Take(char c) {
    if (AtEnd() || *at_ != c) return false;
    ++at_;
    return true;
  }

  // A run of mantissa digits, possibly empty; returns its length. Each digit
  // joins the exact integer until one no longer fits, which starts the rest.
  std::size_t TakeMantissaDigits(NumberParts& parts) {
    const char* const start = at_;
    if (more_start_ == nullptr) {
      for (unsigned digit; (digit = DigitHere()) <= 9; ++at_) {
        if (parts.leading_digits > kExactDigitsBound) {
          more_start_ = at_;
          break;
        }
        parts.leading_digits = parts.leading_digits * 10 + digit;
      }
    }
    if (more_start_ != nullptr) SkipDigits();
    return static_cast<std::size_t>(at_ - start);
  }

  // Passes over a run of digits, eight at a time while eight bytes remain.
  void SkipDigits() {
    for (; end_ - at_ >= 8 && AreEightDigits(at_); at_ += 8) {
    }
    while (DigitHere() <= 9) ++at_;
  }

  // Where the mantissa ends, the digits that did not fit are known.
  void EndMantissa(NumberParts& parts) const {
    if (more_start_ != nullptr)
      parts.more_digits = {more_start_, static_cast<std::size_t>(at_ - more_start_)};
  }

  // A run of exponent digits, possibly empty, at their full value up to a
  // bound; returns false when it is empty.
  bool TakeExponentDigits(std::int64_t& exponent) {
    const char* const start = at_;
    for (unsigned digit; (digit = DigitHere()) <= 9; ++at_)
      exponent = std::min(exponent * 10 + digit, kExponentBound);
    return at_ != start;
  }

 private:
  const char* at_;
  const char* const end_;
  const char* more_start_ = nullptr;
};

// Splits text by the number syntax; false when it does not match as a whole.
bool SplitNumber(std::string_view text, NumberParts& parts) {
  NumberScanner scanner(text);
  // 1. An optional sign, which must not be all there is.
  parts.negative = scanner.Take('-');
  if (!parts.negative) scanner.Take('+');
  if (scanner.AtEnd()) return false;
  // 2. The mantissa: digits, then optionally a point and more digits.
  scanner.TakeMantissaDigits(parts);
  std::size_t fraction_length = 0;
  if (scanner.Take('.')) fraction_length = scanner.TakeMantissaDigits(parts);
  scanner.EndMantissa(parts);
  // 3. An optional exponent with an optional sign and at least one digit.
  std::int64_t exponent = 0;
  if (scanner.Take('e') || scanner.Take('E')) {
    const bool exponent_negative = scanner.Take('-');
    if (!exponent_negative) scanner.Take('+');
    if (!scanner.TakeExponentDigits(exponent)) return false;
    if (exponent_negative) exponent = -exponent;
  }
  parts.power = exponent - static_cast<std::int64_t>(fraction_length);
  // 4. Nothing else may follow.
  return scanner.AtEnd();
}

Extended PositiveInfinity() {
  return Extended::FromBits(0x7FFF, std::uint64_t{1} << 63);
}

// The unsigned value of a valid number.
Extended MagnitudeOf(const NumberParts& parts) {
  // 1. Digits that are all zero read as zero whatever the exponent. A digit
  //    that did not fit follows a nonzero integer.
  const bool all_fit = parts.more_digits.empty();
  if (all_fit && parts.leading_digits == 0) return Extended{};
  // 2. Out of range powers give infinity or zero without arithmetic.
  if (parts.power >= kInfiniteExponent) return PositiveInfinity();
  if (parts.power <= -kInfiniteExponent) return Extended{};
  // 3. D: every mantissa digit, those before and after the point, in order
  //    as one integer; then D scaled by 10^n, where a result beyond the
  //    extended range is an overflow fault.
  const Extended digits = all_fit ? FromSmallInteger(parts.leading_digits)
                                  : AccumulateDigits(parts.leading_digits, parts.more_digits);
  return ScaleByPowerOfTen(digits, static_cast<int>(parts.power));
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

void CloseInput() {
  input = InputState{};
}

}  // namespace kvadrat
