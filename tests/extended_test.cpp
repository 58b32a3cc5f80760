#include "solver/extended.h"

#include <gtest/gtest.h>

namespace kvadrat {
namespace {

TEST(Extended, OperationsRoundOnceToExtended) {
  ResetArithmetic();
  EXPECT_EQ((Extended{10.0L} - Extended{2.0L}).value, 8.0L);
  EXPECT_EQ((Extended{10.0L} / Extended{4.0L}).value, 2.5L);
  EXPECT_TRUE(Extended{1.0L} < Extended{2.0L});
  EXPECT_FALSE(Extended{2.0L} < Extended{2.0L});
  // Bit 6 is reserved and reads as 1 on current units.
  EXPECT_EQ(CurrentControlWord() & ~0x40, kStartupControlWord);
}

}  // namespace
}  // namespace kvadrat
