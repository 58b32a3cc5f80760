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

// The two real roots, for D > 0.
void WriteRealRoots(double a, double b, double discriminant);

// The complex-conjugate pair, for D < 0.
void WriteComplexRoots(double a, double b, double discriminant);

}  // namespace kvadrat
