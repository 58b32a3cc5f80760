// The I/O message table and the check that turns a pending code into a
// failure.
#include "streams/in_out.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "failures/in_out_error.h"

namespace kvadrat {
namespace {

// Codes with a text of their own come first. The rest, among them zero, negatives and both ends of
// the 32-bit range, must give "I/O error " and the signed decimal number, so -106 must not be read
// as 106.
TEST(InOutMessage, TableRowsAndTheNumberedTextForEveryOtherCode) {
  const struct {
    std::int32_t code;
    std::string_view message;
  } rows[] = {
      {2, "File not found"},
      {3, "Invalid file name"},
      {4, "Too many open files"},
      {5, "File access denied"},
      {100, "Read beyond end of file"},
      {101, "Disk full"},
      {106, "Invalid numeric input"},
      {104, "I/O error 104"},
      {105, "I/O error 105"},
      {6, "I/O error 6"},
      {0, "I/O error 0"},
      {1, "I/O error 1"},
      {-1, "I/O error -1"},
      {-106, "I/O error -106"},
      {std::numeric_limits<std::int32_t>::min(), "I/O error -2147483648"},
      {std::numeric_limits<std::int32_t>::max(), "I/O error 2147483647"},
  };
  for (const auto& row : rows) EXPECT_EQ(InOutMessage(row.code).View(), row.message) << row.code;
}

// The pending code outlives a test, so teardown records 0, which counts as nothing pending.
// Without it a test that stopped early would make the next one raise.
class PendingCodeCheck : public ::testing::Test {
 protected:
  void TearDown() override { RecordInOutCode(0); }
};

// Raises what CheckInOut raises, from one fixed call.
__attribute__((noinline)) std::uintptr_t LocationOfCheck() {
  // Keeping this function out of line leaves a single CheckInOut call here, with one address
  // however often the function is used.
  try {
    CheckInOut();
  } catch (const EInOutError& failure) {
    return failure.Location();
  }
  // Reached only if nothing was pending; the caller's check against 0 catches that.
  return 0;
}

TEST_F(PendingCodeCheck, NothingPendingRaisesNothing) {
  EXPECT_NO_THROW(CheckInOut());
}

TEST_F(PendingCodeCheck, RaisesThePendingCodeOnceWithItsMessage) {
  RecordInOutCode(106);
  RecordInOutCode(-7);  // a later code replaces an earlier one
  try {
    CheckInOut();
    ADD_FAILURE() << "nothing raised";
  } catch (const EInOutError& failure) {
    EXPECT_EQ(failure.ClassName(), "EInOutError");
    EXPECT_EQ(failure.Message(), "I/O error -7");
    EXPECT_EQ(failure.Code(), -7);
  }
  // Raising has already cleared the code, so the second check stays silent.
  EXPECT_EQ(PendingInOutCode(), 0);
  EXPECT_NO_THROW(CheckInOut());
}

TEST_F(PendingCodeCheck, LocationIsThatOfTheCall) {
  RecordInOutCode(5);
  const std::uintptr_t first = LocationOfCheck();
  RecordInOutCode(6);
  const std::uintptr_t again = LocationOfCheck();
  // The code has to be recorded again because the previous check consumed it.
  RecordInOutCode(6);
  std::uintptr_t elsewhere = 0;
  try {
    CheckInOut();
  } catch (const EInOutError& failure) {
    elsewhere = failure.Location();
  }
  EXPECT_NE(first, 0u);
  EXPECT_EQ(first, again);
  EXPECT_NE(first, elsewhere);
}

}  // namespace
}  // namespace kvadrat
