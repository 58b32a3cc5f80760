#include "decimal/parse_number.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "decimal/scale_by_power_of_ten.h"

namespace kvadrat {

// How a token's text becomes a value, in the order of the code below:
//  Step 1: the text is split by the number syntax in one pass: the sign, the
//     mantissa's digits (the leading ones taken into an integer while that is
//     exact), and n = E - F, the exponent's value less the count of digits
//     after the point.
//  Step 2: digits that are all zero read as zero; from the total exponent
//     kScaledExponentLimit on the value is infinite, and from its negative on
//     zero, without arithmetic.
//  Step 3: D, every mantissa digit in order as one integer, accumulated from
//     left to right in extended precision: D := D * 10 + digit, each product
//     and sum rounded to extended.
//  Step 4: D is scaled by 10^n (ScaleByPowerOfTen); a result beyond the
//     extended range is an overflow fault.
//  Step 5: a leading '-' negates the result exactly, also zero and infinity.

namespace {

// The number syntax:
//
//   number   = [sign] mantissa [exponent], at least one character after the sign
//   mantissa = digits ["." digits], each run of digits possibly empty
//   exponent = ("e" | "E") [sign] digit {digit}
//
// The text is ASCII: a byte above 127 matches nothing in it and makes the
// text invalid.

// While the accumulated integer is at most this bound, D * 10 + digit stays
// below 2^63: exact in integer arithmetic and in extended alike, so those
// digits are taken into an integer, which then enters extended in one go.
constexpr std::uint64_t kExactDigitsBound = (std::uint64_t{1} << 63) / 10 - 1;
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

// Step 1: splits text by the number syntax; false when it does not match as a
// whole.
bool SplitNumber(std::string_view text, NumberParts& parts) {
  NumberScanner scanner(text);
  // a. An optional sign, which must not be all there is.
  parts.negative = scanner.Take('-');
  if (!parts.negative) scanner.Take('+');
  if (scanner.AtEnd()) return false;
  // b. The mantissa: digits, then optionally a point and more digits.
  scanner.TakeMantissaDigits(parts);
  std::size_t fraction_length = 0;
  if (scanner.Take('.')) fraction_length = scanner.TakeMantissaDigits(parts);
  scanner.EndMantissa(parts);
  // c. An optional exponent with an optional sign and at least one digit.
  std::int64_t exponent = 0;
  if (scanner.Take('e') || scanner.Take('E')) {
    const bool exponent_negative = scanner.Take('-');
    if (!exponent_negative) scanner.Take('+');
    if (!scanner.TakeExponentDigits(exponent)) return false;
    if (exponent_negative) exponent = -exponent;
  }
  parts.power = exponent - static_cast<std::int64_t>(fraction_length);
  // d. Nothing else may follow.
  return scanner.AtEnd();
}

// Step 2: the magnitude of a number that needs no arithmetic, if it is one.
// Digits that are all zero read as zero whatever the exponent (a digit that
// did not fit follows a nonzero integer); out of range powers give infinity
// or zero.
std::optional<Extended> MagnitudeWithoutArithmetic(const NumberParts& parts) {
  if (parts.more_digits.empty() && parts.leading_digits == 0) return Extended{};
  if (parts.power >= kScaledExponentLimit) return Extended::FromBits(EncodeInfinity(false));
  if (parts.power <= -kScaledExponentLimit) return Extended{};
  return std::nullopt;
}

// Step 3: D, every mantissa digit, those before and after the point, in order
// as one integer. The leading digits are exact already; more_digits, when
// there are any, follow them ('0' to '9', a '.' among them skipped), the
// leading integer then lying above kExactDigitsBound (and below 2^63), as it
// is where exact accumulation ends.
Extended AccumulateDigits(const NumberParts& parts) {
  const Extended leading = FromInteger(static_cast<std::int64_t>(parts.leading_digits));
  const std::string_view more = parts.more_digits;
  if (more.empty()) return leading;
  // a. The first two digits take rounded steps, where a digit can still
  //    change the sum.
  const Extended ten = FromInteger(10);
  int step_digits[2];
  int steps = 0;
  std::size_t next = 0;
  for (; next < more.size() && steps < 2; ++next) {
    if (more[next] != '.') step_digits[steps++] = more[next] - '0';
  }
  // b. Every later product is at least 2^59.6 * 10^3 > 2^68, so a unit in its
  //    last place is at least 32: a digit is less than half of it, and the
  //    sum rounds back to the product. Only the multiplications remain.
  const std::string_view rest = more.substr(next);
  const std::size_t products = rest.size() - (rest.find('.') == std::string_view::npos ? 0 : 1);
  Extended value = leading;
  for (int step = 0; step < steps; ++step) value = value * ten + FromInteger(step_digits[step]);
  return MultiplyByTenRepeatedly(value, products);
}

// Step 4: the unsigned value of a valid number, D scaled by 10^n, unless
// step 2 gives it.
Extended MagnitudeOf(const NumberParts& parts) {
  if (const auto magnitude = MagnitudeWithoutArithmetic(parts)) return *magnitude;
  return ScaleByPowerOfTen(AccumulateDigits(parts), static_cast<int>(parts.power));
}

}  // namespace

ParsedNumber ParseNumber(std::string_view text) {
  NumberParts parts;
  if (!SplitNumber(text, parts)) return {Extended{}, false};
  const Extended magnitude = MagnitudeOf(parts);
  // Step 5: a leading '-' negates exactly, also zero and infinity.
  return {parts.negative ? -magnitude : magnitude, true};
}

}  // namespace kvadrat
