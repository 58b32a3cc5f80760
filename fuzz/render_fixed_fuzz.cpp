// RenderFixed on any 80-bit pattern (pseudo-denormals, unnormals and the
// patterns the unit refuses included) with any width and count of decimals.
// Input: significand (8 bytes), sign and exponent (2), width (4), decimals (4).
// Checks:
// - nothing crashes, faults or loops, and the text fits in 255 characters;
// - the field: spaces only in front, as many as bring the text to the width
//   (at most 255), none when it is longer;
// - an infinity reads "+Inf" or "-Inf", everything else that is no finite
//   number "Nan";
// - a finite value with decimals >= 0 and magnitude below 2^120 takes the
//   fixed form with that many decimals (at most 216), any other the exponent
//   form with width - 8 digits (2 to 18); the sign shows the sign bit;
// - the text, read back exactly, lies within half a unit of its last digit
//   plus the larger of 10^-17 (times 10^exponent in the exponent form) and
//   10^-16 of the value: rational arithmetic on the text and the pattern.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "decimal/render_fixed.h"
#include "exact.h"
#include "fuzz_support.h"

namespace {

using namespace kvadrat;
using fuzz::Natural;
using fuzz::Require;

struct Rendering {
  Extended value;
  int width = 0;
  int decimals = 0;
  char* out = nullptr;
  std::size_t length = 0;
} rendering;

void Render() {
  rendering.length =
      RenderFixed(rendering.value, rendering.width, rendering.decimals, rendering.out);
}

bool AllDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Appends the digits of text to number; false when text is not all digits.
bool ReadDigits(std::string_view text, Natural& number) {
  if (!AllDigits(text)) return false;
  for (char c : text) number.MultiplyAdd(10, static_cast<std::uint64_t>(c - '0'));
  return true;
}

Natural Scaled(Natural x, int tens, int twos) {
  return x.MultiplyByPowerOfTen(tens).ShiftLeft(twos);
}

// |t * 10^q - V| <= 5 * 10^(q - 1) + max(10^(p - 17), 10^-16 * V), with
// V = significand * 2^e, everything multiplied by 2^X * 10^Y to be whole.
void CheckValue(const Natural& t, int q, int p, std::uint64_t significand, int e) {
  const int x = std::max(0, -e);
  const int y = std::max({1 - q, 17 - p, 16});
  const Natural value(significand);
  const Natural error = fuzz::AbsoluteDifference(Scaled(t, q + y, x), Scaled(value, y, e + x));
  Natural bound = Scaled(Natural(5), q - 1 + y, x);
  bound += std::max(Scaled(Natural(1), p - 17 + y, x), Scaled(value, y - 16, e + x));
  Require(error <= bound, "the text is farther from the value than its digits allow");
}

// Each form's check returns the length of the number without padding.
std::size_t CheckFixedForm(std::string_view body, std::uint64_t significand, int e) {
  const int decimals = std::min(rendering.decimals, 216);
  const std::size_t point =
      decimals > 0 ? body.size() - 1 - static_cast<std::size_t>(decimals) : body.size();
  Require(point < body.size() + 1 && (decimals == 0 || body[point] == '.'), "fixed form: decimals");
  const std::string_view whole = body.substr(0, point);
  Require(whole.size() == 1 || whole[0] != '0', "fixed form: a leading zero");
  Natural t;
  Require(ReadDigits(whole, t) && (decimals == 0 || ReadDigits(body.substr(point + 1), t)),
          "fixed form: not digits");
  CheckValue(t, -decimals, 0, significand, e);
  return body.size();
}

std::size_t CheckExponentForm(std::string_view body, std::uint64_t significand, int e) {
  const int shown =
      static_cast<int>(std::clamp<std::int64_t>(std::int64_t{rendering.width} - 8, 2, 18));
  const auto size = static_cast<std::size_t>(shown) + 7;  // the sign position is counted apart
  Require(body.size() == size && body[1] == '.' && body[size - 6] == 'E', "exponent form: shape");
  Require(body[size - 5] == '+' || body[size - 5] == '-', "exponent form: exponent sign");
  Natural t;
  Require(ReadDigits(body.substr(0, 1), t) && ReadDigits(body.substr(2, size - 8), t) &&
              AllDigits(body.substr(size - 4)),
          "exponent form: not digits");
  Require(body[0] != '0' || significand == 0, "exponent form: a leading zero");
  int exponent = 0;
  for (char c : body.substr(size - 4)) exponent = exponent * 10 + (c - '0');
  if (body[size - 5] == '-') exponent = -exponent;
  Require(exponent != 0 || body[size - 5] == '+', "exponent form: -0000");
  CheckValue(t, exponent - (shown - 1), exponent, significand, e);
  return size + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint8_t bytes[18] = {};
  std::memcpy(bytes, data, std::min(size, sizeof bytes));
  std::uint64_t significand;
  std::uint16_t sign_exponent;
  std::memcpy(&significand, bytes, 8);
  std::memcpy(&sign_exponent, bytes + 8, 2);
  std::memcpy(&rendering.width, bytes + 10, 4);
  std::memcpy(&rendering.decimals, bytes + 14, 4);
  rendering.value = Extended::FromBits({sign_exponent, significand});
  const auto out = std::make_unique<char[]>(kMaxRenderedLength);  // exactly: ASan sees any overrun
  rendering.out = out.get();
  Require(fuzz::FailureOf(Render).empty(), "a fault while rendering");

  // The field.
  const std::string_view text(out.get(), rendering.length);
  const std::size_t field = static_cast<std::size_t>(std::clamp(rendering.width, 0, 255));
  Require(text.size() <= kMaxRenderedLength, "longer than 255 characters");
  const std::size_t padding = std::min(text.find_first_not_of(' '), text.size());
  std::string_view body = text.substr(padding);
  Require(!body.empty() && body.find(' ') == std::string_view::npos,
          "a space after the first character");

  // Non-finite patterns, then the sign and the form of a finite value.
  const int biased = sign_exponent & 0x7FFF;
  const bool negative = (sign_exponent & 0x8000) != 0;
  std::size_t number_length = body.size();
  if (biased == 0x7FFF || (biased != 0 && (significand >> 63) == 0)) {
    const bool infinity = biased == 0x7FFF && significand == std::uint64_t{1} << 63;
    Require(body == (!infinity  ? "Nan"
                     : negative ? "-Inf"
                                : "+Inf"),
            "wrong word for a non-finite pattern");
  } else {
    Require((body[0] == '-') == negative, "the sign differs from the sign bit");
    body.remove_prefix(negative ? 1 : 0);
    const int e = std::max(biased, 1) - 16383 - 63;
    if (rendering.decimals >= 0 && biased < 16383 + 120) {
      number_length = (negative ? 1 : 0) + CheckFixedForm(body, significand, e);
    } else {
      number_length = CheckExponentForm(body, significand, e);  // its blank sign is no padding
    }
  }
  Require(text.size() == std::max(field, number_length), "not padded to exactly the width");
  return 0;
}
