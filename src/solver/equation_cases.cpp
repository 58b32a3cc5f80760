#include "solver/equation_cases.h"

#include "arithmetic/extended.h"
#include "streams/in_out.h"
#include "streams/output.h"

namespace kvadrat {

namespace {

void WriteNumber(Extended value) { WriteFixed(value, kFieldWidth, kDecimals); }

void EndLine() {
  WriteLineEnd();
  CheckInOut();
}

void WriteLabelledLine(const char* label, Extended value) {
  WriteText(label);
  WriteNumber(value);
  EndLine();
}

void WriteWordLine(const char* word) {
  WriteText(word);
  EndLine();
}

// 2*a is exact for every double a.
Extended TwiceA(double a) { return FromInteger(2) * Widen(a); }

// The two real roots, for D > 0: x1 = (s + (-b)) / (2a) and
// x2 = ((-b) - s) / (2a) with s the square root of D, the operands in the
// order the formulas give them. A sum has the same value either way round; a
// difference does not, and x2's is (-b) - s.
Solution WriteRealRoots(double a, double b, double discriminant) {
  const Extended x1 = (SquareRoot(Widen(discriminant)) + -Widen(b)) / TwiceA(a);
  WriteLabelledLine("x1 = ", x1);
  // The root is taken afresh, and x2 only after the first line is out and checked.
  const Extended x2 = (-Widen(b) - SquareRoot(Widen(discriminant))) / TwiceA(a);
  WriteLabelledLine("x2 = ", x2);
  return {platform::AnswerKind::kTwoRealRoots, {x1, x2}};
}

// The complex-conjugate pair, for D < 0.
Solution WriteComplexRoots(double a, double b, double discriminant) {
  const char* const labels[2] = {"x1 = ", "x2 = "};
  const char* const joins[2] = {" + i", " - i"};
  Solution solution{platform::AnswerKind::kComplexRoots, {}};
  for (int line = 0; line < 2; ++line) {
    // Both parts are computed before any piece of the line is written.
    const Extended imaginary = SquareRoot(-Widen(discriminant)) / TwiceA(a);
    const Extended real = -Widen(b) / TwiceA(a);
    WriteText(labels[line]);
    WriteNumber(real);
    WriteText(joins[line]);
    WriteNumber(imaginary);
    EndLine();
    solution.values[0] = real;
    solution.values[1] = imaginary;
  }
  return solution;
}

}  // namespace

Solution SolveLinear(double b, double c) {
  if (!IsZero(b)) {
    const Extended x = -Widen(c) / Widen(b);
    WriteNumber(x);
    EndLine();
    return {platform::AnswerKind::kLinearRoot, {x, Extended{}}};
  }
  if (!IsZero(c)) {
    WriteWordLine("zadne x");
    return {platform::AnswerKind::kNoX, {}};
  }
  WriteWordLine("kazde x");
  return {platform::AnswerKind::kEveryX, {}};
}

Solution SolveQuadratic(double a, double b, double c) {
  // D = b*b - (4*a)*c, one operation a step as the discriminant is defined:
  // 4*a is exact, and (4*a)*c is the product that can fault (a infinite, c
  // zero), before the difference (infinite b*b less an infinite product of
  // the same sign).
  const Extended square_of_b = Widen(b) * Widen(b);
  Extended four_a_c = FromInteger(4) * Widen(a);
  four_a_c = four_a_c * Widen(c);
  const double discriminant = RoundToDouble(square_of_b - four_a_c);

  if (IsBelowZero(discriminant)) return WriteComplexRoots(a, b, discriminant);
  if (IsZero(discriminant)) {
    const Extended x = -Widen(b) / TwiceA(a);
    WriteLabelledLine("x = ", x);
    return {platform::AnswerKind::kDoubleRoot, {x, Extended{}}};
  }
  return WriteRealRoots(a, b, discriminant);
}

}  // namespace kvadrat
