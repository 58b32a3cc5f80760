// ParseNumber on any text of up to 64 bytes, the longest token the reader
// collects. Checks:
// - nothing crashes, and an overflow fault is the only failure, for large n;
// - exactly the texts of the number grammar are accepted, as told by a table
//   of states written apart from the reader;
// - with at most 19 mantissa digits D is exact, and with |n| <= 27 one
//   multiplication or division by the exact 10^|n| gives the correctly rounded
//   D * 10^n: its 80-bit pattern must equal the one that exact integer
//   arithmetic gives;
// - zero digits read as zero, n >= 5120 as infinity and n <= -5120 as zero,
//   each with the text's sign.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "decimal/parse_number.h"
#include "exact.h"
#include "fuzz_support.h"
#include "streams/input.h"

namespace {

using namespace kvadrat;
using fuzz::Require;

// [sign] digits ["." digits] [("e" | "E") [sign] digit {digit}], and at least
// one character after the sign.
enum State { kStart, kSigned, kWhole, kFraction, kMarker, kExponentSign, kExponent, kNoMatch };

State Next(State state, char c) {
  const bool digit = c >= '0' && c <= '9';
  const bool sign = c == '+' || c == '-';
  switch (state) {
    case kStart:
    case kSigned:
    case kWhole:
      if (state == kStart && sign) return kSigned;
      if (digit) return kWhole;
      if (c == '.') return kFraction;
      [[fallthrough]];
    case kFraction:
      if (digit) return kFraction;
      return c == 'e' || c == 'E' ? kMarker : kNoMatch;
    case kMarker:
      if (sign) return kExponentSign;
      [[fallthrough]];
    case kExponentSign:
    case kExponent:
      return digit ? kExponent : kNoMatch;
    default:
      return kNoMatch;
  }
}

bool Accepted(std::string_view text) {
  State state = kStart;
  for (char c : text) state = Next(state, c);
  return state == kWhole || state == kFraction || state == kExponent;
}

// An accepted text read apart from the reader: D as far as 19 digits go, and
// n = E - F with E capped far beyond any limit that matters.
struct Decimal {
  bool negative = false;
  bool nonzero = false;
  int digit_count = 0;
  std::uint64_t digits = 0;
  std::int64_t n = 0;
};

Decimal ReadDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = text[0] == '+' || text[0] == '-' ? 1 : 0;
  d.negative = text[0] == '-';
  bool after_point = false;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    if (text[i] == '.') {
      after_point = true;
      continue;
    }
    if (++d.digit_count <= 19) d.digits = d.digits * 10 + static_cast<unsigned>(text[i] - '0');
    d.nonzero |= text[i] != '0';
    d.n -= after_point;
  }
  std::int64_t exponent = 0;
  const bool exponent_negative = i + 1 < text.size() && text[i + 1] == '-';
  for (++i; i < text.size(); ++i) {
    if (text[i] == '+' || text[i] == '-') continue;
    exponent = std::min<std::int64_t>(exponent * 10 + (text[i] - '0'), 1'000'000'000);
  }
  d.n += exponent_negative ? -exponent : exponent;
  return d;
}

std::string_view text;
ParsedNumber parsed;
void Parse() {
  parsed = ParseNumber(text);
}

void CheckExactValue(const Decimal& d) {
  fuzz::Natural numerator(d.digits);
  numerator.MultiplyByPowerOfTen(d.n > 0 ? static_cast<int>(d.n) : 0);
  const fuzz::BinaryValue exact = fuzz::RoundQuotient(
      numerator, fuzz::Natural(1).MultiplyByPowerOfTen(d.n < 0 ? static_cast<int>(-d.n) : 0));
  Require((parsed.value.Bits().sign_exponent & 0x7FFF) == 16383 + 63 + exact.exponent &&
              parsed.value.Bits().significand == exact.significand,
          "value differs from the correctly rounded D * 10^n");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  text = {reinterpret_cast<const char*>(data), std::min(size, kMaxTokenLength)};
  parsed = {};
  const std::string_view failure = fuzz::FailureOf(Parse);
  const std::uint16_t sign_exponent = parsed.value.Bits().sign_exponent;
  if (!Accepted(text)) {
    Require(failure.empty() && !parsed.valid, "a text outside the grammar is accepted");
    Require(sign_exponent == 0 && parsed.value.Bits().significand == 0,
            "invalid text reads nonzero");
    return 0;
  }
  const Decimal d = ReadDecimal(text);
  const bool exact = d.digit_count <= 19 && d.n >= -27 && d.n <= 27;
  if (failure == "EOverflow" && d.nonzero && d.n > 4800 && d.n < 5120) return 0;
  Require(failure.empty(), "a failure other than an overflow of a large value");
  Require(parsed.valid, "a text of the grammar is refused");
  Require((sign_exponent >> 15) == d.negative, "the sign bit differs from the text's sign");
  const std::uint16_t biased = sign_exponent & 0x7FFF;
  if (!d.nonzero || d.n <= -5120) {
    Require(biased == 0 && parsed.value.Bits().significand == 0, "expected a zero");
  } else if (d.n >= 5120) {
    Require(IsInfinite(parsed.value), "expected an infinity");
  } else if (exact) {
    CheckExactValue(d);
  }
  return 0;
}
