// Fixed-point rendering of extended values.
#pragma once

#include <cstddef>

#include "arithmetic/extended.h"

namespace kvadrat {

// The longest text RenderFixed produces.
inline constexpr std::size_t kMaxFixedLength = 255;

// Renders value with at least width characters (spaces in front) and the given
// count of decimals into out, which holds kMaxFixedLength characters; returns
// the length. Magnitudes of 2^120 and more use the exponent form
// " 1.0E+0040"; infinities read "+Inf" and "-Inf", anything else that is not a
// number "Nan".
std::size_t RenderFixed(Extended value, int width, int decimals, char* out);

}  // namespace kvadrat
