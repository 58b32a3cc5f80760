// Fixed-point rendering of extended values.
#pragma once

#include <cstddef>

#include "arithmetic/extended.h"

namespace kvadrat {

// The longest text RenderFixed produces.
inline constexpr std::size_t kMaxRenderedLength = 255;

// Renders value into out, which holds kMaxRenderedLength characters, and
// returns the length. The text has at least width characters, spaces in
// front; a longer one is never cut. A width above 255 counts as 255, and a
// count of decimals above 216 as 216.
// - Magnitudes below 2^120 take the fixed form: a "-" for a set sign bit
//   (also for zeros and values that round to zero), the integer part, and
//   with decimals above 0 a "." and that many digits; at most 18 significant
//   digits (19 after a carry) come from the value, later positions are 0;
//   the value is rounded half away from zero at the last kept digit.
// - Magnitudes of 2^120 and more, and any value when decimals is negative,
//   take the exponent form: "-" or a blank, width - 8 digits (at least 2, at
//   most 18) with a "." after the first, "E", the exponent's sign and four
//   digits: " 1.0E+0040" for 10^40 at width 8.
// - Infinities read "+Inf" and "-Inf", anything else that is not a number
//   "Nan".
// No operation here faults, for any pattern.
std::size_t RenderFixed(Extended value, int width, int decimals, char* out);

}  // namespace kvadrat
