// Operating-system errors keep their meaning when they become I/O codes.
#include "platform/posix/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "failures/in_out_error.h"

namespace kvadrat::platform {
namespace {

// Different errors may share a code, as EMFILE and ENFILE do with 4. ENOSPC becomes 112 and not
// 101, the code whose text is "Disk full".
TEST(OsError, TranslatesToCodesOfTheSameMeaning) {
  const struct {
    int error_number;
    std::int32_t code;
  } rows[] = {{ENOENT, 2},  {EMFILE, 4},   {ENFILE, 4},   {EACCES, 5},  {EPERM, 5},
              {EBADF, 6},   {EPIPE, 109},  {ENOSPC, 112}, {EDQUOT, 112}, {EIO, 1117}};
  for (const auto& row : rows) EXPECT_EQ(TranslateOsError(row.error_number), row.code) << row.error_number;
}

TEST(OsError, NoOtherErrorComesOutUnderATextOfADifferentMeaning) {
  // Codes with a text of their own, and the codes the program records itself.
  const std::int32_t claimed[] = {2, 3, 4, 5, 100, 101, 104, 105, 106};
  for (int error_number = 1; error_number < 134; ++error_number) {
    const std::int32_t code = TranslateOsError(error_number);
    for (std::int32_t taken : claimed) {
      if (code != taken) continue;
      // Only 2, 4 and 5 have errors that may produce them. For the other claimed codes every
      // clause is false, so an error number translated to 101, for example, fails here.
      const bool allowed = (taken == 2 && error_number == ENOENT) ||
                           (taken == 4 && (error_number == EMFILE || error_number == ENFILE)) ||
                           (taken == 5 && (error_number == EACCES || error_number == EPERM));
      EXPECT_TRUE(allowed) << "errno " << error_number << " became " << code;
    }
  }
}

TEST(OsError, UntranslatedErrorsGetAGenericMessage) {
  const std::int32_t code = TranslateOsError(EXDEV);
  // The expected text is built from whatever code came back, so the test fixes no number for
  // EXDEV, only that its code has no text of its own.
  EXPECT_EQ(InOutMessage(code).View(), "I/O error " + std::to_string(code));
}

}  // namespace
}  // namespace kvadrat::platform
