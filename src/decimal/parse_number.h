// The value of a number's text: the number syntax, and the digits accumulated
// and scaled in extended precision.
#pragma once

#include <string_view>

#include "arithmetic/extended.h"

namespace kvadrat {

struct ParsedNumber {
  Extended value;
  bool valid;
};

// The value of one token's text:
//   [+|-] digits [. digits] [(e|E) [+|-] digit {digit}]
// with at least one character after the sign; the mantissa may have no
// digits at all ("." and "e5" read as 0). An invalid text gives valid ==
// false and a zero value. Digits that are all zero read as a zero of the
// text's sign whatever the exponent. Otherwise, with n the exponent less the
// count of digits after the point, n >= 5120 gives an infinity and n <= -5120
// a zero, both of the text's sign and without a fault; in between, a scaled
// magnitude beyond the extended range is an overflow fault, and one below the
// normal range becomes a denormal or zero without one. Nothing else has an
// effect.
ParsedNumber ParseNumber(std::string_view text);

}  // namespace kvadrat
