#include "decimal/render_fixed.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "decimal/scale_by_power_of_ten.h"

namespace kvadrat {

// How a value becomes its text, in the order of the code below:
//  Step 1: infinities and all that is not a number are words.
//  Step 2: decimal scaling: a magnitude s becomes m * 10^k with m in [1, 16),
//     by dividing by powers of ten.
//  Step 3: the digit string: R = m * 10^17 rounded to an integer, ties to
//     even, spelled as a carry digit and 18 digits g1 ... g18.
//  Step 4: keeping n digits rounds the string half away from zero.
//  Step 5: the fixed form: the integer part, the point and the decimals.
//  Step 6: the exponent form: width - 8 digits (2 to 18), "E", the exponent's
//     sign and four digits.
//  Step 7: RenderFixed joins them: the sign comes from the sign bit alone and
//     the rest works on the magnitude s, which takes the fixed form unless it
//     is 10 or more with a decimal exponent k above 35 (s of 2^120 or more),
//     or the count of decimals is negative. A magnitude below 10 in the fixed
//     form is not scaled.
// The text is built whole, at most kMaxRenderedLength characters, spaces in
// front up to the width.

namespace {

constexpr int kMaxWidth = static_cast<int>(kMaxRenderedLength);

// A decimal exponent above this puts a value of 10 or more in the exponent form;
// it comes to magnitudes of 2^120 and more.
constexpr int kLargestFixedExponent = 35;

// The longest fixed form fits the longest text: a sign, the integer digits (a
// carry digit and g1 ... g(k + 1)), the point and the decimals.
constexpr int kMaxDecimals = kMaxWidth - 1 - (kLargestFixedExponent + 2) - 1;

// R = m * 10^17 lies below 1.6 * 10^18: a carry digit and 18 digits below it.
constexpr int kDigitCount = 18;

// The exponent form's characters other than its digits: the sign, the point,
// "E", the exponent's sign and four exponent digits.
constexpr int kExponentFormFrame = 8;
constexpr int kFewestExponentDigits = 2;
constexpr int kMostExponentDigits = kDigitCount;

// Spaces in front up to width (none for a negative width), then the body
// written by write_body(start).
template <typename WriteBody>
std::size_t PlaceRight(int width, std::size_t body_length, char* out, WriteBody write_body) {
  const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
  const std::size_t padding = field > body_length ? field - body_length : 0;
  std::memset(out, ' ', padding);
  write_body(out + padding);
  return padding + body_length;
}

// The last kCount decimal digits of value, ending before end.
template <int kCount>
void WriteDecimal(std::uint32_t value, char* end) {
  for (int i = 0; i < kCount; ++i) {
    *--end = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

// Step 1: a word for infinities and for all that is not a number.
std::size_t RenderNonFinite(Extended value, int width, char* out) {
  const char* word = IsNaN(value) ? "Nan" : IsNegative(value) ? "-Inf" : "+Inf";
  const std::size_t length = std::strlen(word);
  return PlaceRight(width, length, out, [&](char* at) { std::memcpy(at, word, length); });
}

// What step 2 gives: a magnitude s as m * 10^k, m in [1, 16) (or m = s
// unscaled, or zero).
struct Scaled {
  Extended m;
  int k = 0;
};

// Step 2: divides s by powers of ten until its binary exponent is small. Every
// factor moves m towards [1, 16), so nothing overflows or divides by zero, even
// for the smallest denormal (about 3.6 * 10^-4951) or the largest value.
Scaled ScaleToUnits(Extended s) {
  Scaled scaled{s, 0};
  if (IsZero(s)) return scaled;
  for (;;) {
    const int e = BinaryExponent(scaled.m);
    // About e * log10 2, rounded towards minus infinity: 19728 / 2^16 lies
    // just below log10 2, so for some exponents this is one short of
    // floor(e * log10 2) in magnitude. That costs only one more round: the
    // loop ends when the estimate is 0, which holds for e in 0 ... 3 alone,
    // that is for m in [1, 16).
    const int j = (e * 19728) >> 16;
    if (j == 0) return scaled;
    scaled.m = ScaleByPowerOfTen(scaled.m, -j);
    scaled.k += j;
  }
}

// The digit string of step 3, the carry digit and g1 ... g18 as characters:
// text[0] is the carry digit and text[i] is gi, so index i stands for
// 10^(k + 1 - i).
struct DigitString {
  char text[kDigitCount + 1];

  bool HasCarry() const { return text[0] != '0'; }

  // Positions after g18 are zeros.
  char At(int i) const { return i <= kDigitCount ? text[i] : '0'; }

  // Defined as step 4, below MakeDigitString.
  void Keep(int kept);
};

// Step 3: R = m * 10^17 rounded to extended, then to an integer, ties to
// even. R is the whole digit string read as one number: its 10^18 digit is
// the carry digit and the 18 below are g1 ... g18. They are spelled in four
// independent groups of at most 5 digits, which keeps the chains of divisions
// by 10 short.
DigitString MakeDigitString(Extended m) {
  const std::uint64_t digits = IntegerValue(RoundToInteger(ScaleByPowerOfTen(m, kDigitCount - 1)));
  const auto high = static_cast<std::uint32_t>(digits / 1'000'000'000);
  const auto low = static_cast<std::uint32_t>(digits % 1'000'000'000);
  DigitString spelled;
  WriteDecimal<5>(high / 100'000, spelled.text + 5);
  WriteDecimal<5>(high % 100'000, spelled.text + 10);
  WriteDecimal<4>(low / 100'000, spelled.text + 14);
  WriteDecimal<5>(low % 100'000, spelled.text + 19);
  return spelled;
}

// Step 4: keeps the carry digit and g1 ... g(kept), kept >= 1, adding 1 at
// g(kept) when g(kept + 1) is 5 or more: half away from zero. The dropped
// digits are never read again. A carry through 9s ends at g1 at the latest
// when the carry digit is 1, as m < 16 leaves g1 at most 5.
void DigitString::Keep(int kept) {
  if (kept >= kDigitCount || text[kept + 1] < '5') return;
  int i = kept;
  for (; text[i] == '9'; --i) text[i] = '0';
  ++text[i];
}

// Step 5: the fixed form, the sign, the integer part from g1 (or the carry
// digit) to g(k + 1), and decimals digits after the point.
std::size_t RenderFixedForm(bool negative, const Scaled& scaled, int width, int decimals,
                            char* out) {
  const int integer_end = scaled.k + 1;
  DigitString digits = MakeDigitString(scaled.m);
  digits.Keep(integer_end + decimals);
  const int integer_start = digits.HasCarry() ? 0 : 1;
  const std::size_t length =
      (negative ? 1 : 0) + (integer_end + 1 - integer_start) + (decimals > 0 ? 1 + decimals : 0);
  return PlaceRight(width, length, out, [&](char* at) {
    if (negative) *at++ = '-';
    for (int i = integer_start; i <= integer_end; ++i) *at++ = digits.At(i);
    if (decimals == 0) return;
    *at++ = '.';
    for (int i = integer_end + 1; i <= integer_end + decimals; ++i) *at++ = digits.At(i);
  });
}

// Step 6: the exponent form, N significant digits, correctly rounded. With a
// carry digit of 1 the carry digit is the first of them, so the rounding
// keeps g1 ... g(N - 1). A rounding of g1 ... gN that carries into the carry
// digit leaves 1 followed by zeros, which are the first N digits whichever
// way they are counted.
std::size_t RenderExponentForm(bool negative, const Scaled& scaled, int width, char* out) {
  // The width is bounded before the frame is taken off, so that no width
  // overflows the subtraction.
  const int shown = std::clamp(width, kFewestExponentDigits + kExponentFormFrame,
                               kMostExponentDigits + kExponentFormFrame) -
                    kExponentFormFrame;

  DigitString digits = MakeDigitString(scaled.m);
  digits.Keep(digits.HasCarry() ? shown - 1 : shown);
  const int first = digits.HasCarry() ? 0 : 1;
  const int exponent = scaled.k + (1 - first);

  const std::size_t length = static_cast<std::size_t>(shown) + kExponentFormFrame;
  return PlaceRight(width, length, out, [&](char* at) {
    *at++ = negative ? '-' : ' ';
    *at++ = digits.text[first];
    *at++ = '.';
    for (int i = first + 1; i < first + shown; ++i) *at++ = digits.text[i];
    *at++ = 'E';
    *at++ = exponent < 0 ? '-' : '+';
    WriteDecimal<4>(static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent), at + 4);
  });
}

}  // namespace

// Step 7: the steps above joined, after the sign and the form.
std::size_t RenderFixed(Extended value, int width, int decimals, char* out) {
  if (width > kMaxWidth) width = kMaxWidth;
  if (decimals > kMaxDecimals) decimals = kMaxDecimals;

  // a. Infinities and everything the unit does not take as a number; the
  //    latter must never reach the arithmetic below.
  if (IsNaN(value) || IsInfinite(value)) return RenderNonFinite(value, width, out);

  // b. The sign comes from the sign bit alone, also for zeros.
  const bool negative = IsNegative(value);
  const Extended s = negative ? -value : value;

  // c. A magnitude below 10 stays unscaled in the fixed form; anything else
  //    is scaled to m * 10^k with m in [1, 16), and a decimal exponent k
  //    above 35, or a negative count of decimals, chooses the exponent form.
  if (decimals >= 0 && s < FromInteger(10)) {
    return RenderFixedForm(negative, {s, 0}, width, decimals, out);
  }
  const Scaled scaled = ScaleToUnits(s);
  if (decimals >= 0 && scaled.k <= kLargestFixedExponent) {
    return RenderFixedForm(negative, scaled, width, decimals, out);
  }
  return RenderExponentForm(negative, scaled, width, out);
}

}  // namespace kvadrat
