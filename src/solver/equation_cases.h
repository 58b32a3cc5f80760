// The result lines of the linear and the quadratic case. Every value is
// computed in extended precision in the order written; each line is built
// from its pieces, ended, and followed by CheckInOut.
#pragma once

#include "arithmetic/extended.h"
#include "platform/outcome.h"

namespace kvadrat {

inline constexpr int kFieldWidth = 8;
inline constexpr int kDecimals = 3;

// What the lines were written from: their kind and their values, as
// platform::Answer orders them, in extended precision.
struct Solution {
  platform::AnswerKind kind = platform::AnswerKind::kEveryX;
  Extended values[2];
};

// b*x + c = 0.
Solution SolveLinear(double b, double c);

// a*x^2 + b*x + c = 0 with a != 0.
Solution SolveQuadratic(double a, double b, double c);

}  // namespace kvadrat
