// Inputs the fuzz targets (fuzz/) found faults with, kept as ordinary cases.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "arithmetic/extended.h"
#include "decimal/render_fixed.h"

namespace kvadrat {
namespace {

struct WidthCase {
  int width;
  int decimals;
  const char* text;
};

// The exponent form shows width - 8 digits, at least 2: a width near INT_MIN
// made that subtraction overflow (found by render_fixed_fuzz).
TEST(FuzzRegression, ExponentFormWidthFarBelowZeroShowsTwoDigits) {
  ResetArithmetic();
  const WidthCase cases[] = {
      {INT_MIN, 3, " 1.0E+0040"},
      {INT_MIN + 2, -1, " 1.0E+0040"},
      {INT_MIN + 7, 3, " 1.0E+0040"},
      {-1, 3, " 1.0E+0040"},
  };
  for (const WidthCase& c : cases) {
    char text[kMaxRenderedLength];
    const std::size_t length = RenderFixed(Widen(1e40), c.width, c.decimals, text);
    EXPECT_EQ(std::string(text, length), c.text) << "width " << c.width;
  }
}

}  // namespace
}  // namespace kvadrat
