// The result lines of the linear and the quadratic case. Every value is
// computed in extended precision in the order written; each line is built
// from its pieces, ended, and followed by CheckInOut.
#pragma once

namespace kvadrat {

inline constexpr int kFieldWidth = 8;
inline constexpr int kDecimals = 3;

// b*x + c = 0.
void SolveLinear(double b, double c);

// a*x^2 + b*x + c = 0 with a != 0.
void SolveQuadratic(double a, double b, double c);

}  // namespace kvadrat
