// Operating-system errors keep their meaning when they become I/O codes: the
// checks below hold whatever numbers the translation picks, and one table
// holds the numbers it does pick, as the messages show them.
#include "platform/os_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

#include "failures/in_out_error.h"

namespace kvadrat::platform {
namespace {

// Common error numbers grouped by cause: those of one group mean the same to
// the user, those of different groups do not.
struct Cause {
  const char* name;
  std::vector<int> error_numbers;
  // The message table's own text for the cause, if it has one; a cause
  // without one is shown in the numbered form.
  const char* text;
};

const Cause kCauses[] = {
    {"no such file", {ENOENT}, "File not found"},
    {"too many open files", {EMFILE, ENFILE}, "Too many open files"},
    {"access denied", {EACCES, EPERM}, "File access denied"},
    {"bad descriptor", {EBADF}, nullptr},
    {"out of memory", {ENOMEM}, nullptr},
    {"invalid argument", {EINVAL}, nullptr},
    {"is a directory", {EISDIR}, nullptr},
    {"reader gone", {EPIPE}, nullptr},
    {"no space left", {ENOSPC, EDQUOT}, nullptr},
    {"file too large", {EFBIG}, nullptr},
    {"device error", {EIO}, nullptr},
    {"not a socket", {ENOTSOCK}, nullptr},
    {"network down", {ENETDOWN}, nullptr},
    {"network unreachable", {ENETUNREACH}, nullptr},
    {"network reset", {ENETRESET}, nullptr},
    {"connection aborted", {ECONNABORTED}, nullptr},
    {"connection reset", {ECONNRESET}, nullptr},
    {"not connected", {ENOTCONN}, nullptr},
    {"socket shut down", {ESHUTDOWN}, nullptr},
    {"timed out", {ETIMEDOUT}, nullptr},
    {"connection refused", {ECONNREFUSED}, nullptr},
    {"host unreachable", {EHOSTUNREACH}, nullptr},
};

// The causes above that only a socket meets.
const int kSocketErrors[] = {ENOTSOCK,     ENETDOWN,     ENETUNREACH, ENETRESET,
                             ECONNABORTED, ECONNRESET,   ENOTCONN,    ESHUTDOWN,
                             ETIMEDOUT,    ECONNREFUSED, EHOSTUNREACH};

// Error numbers with no counterpart in the message table's numbering.
const int kUnmatched[] = {EXDEV, ENOTDIR, EROFS, ELOOP, EOVERFLOW, ENXIO};

// What the program records itself; an operating-system error must never come
// out as one of these.
const std::int32_t kOwnCodes[] = {kInOutInvalidNumericInput, kInOutInputNotOpen,
                                  kInOutOutputNotOpen};

std::string Message(int error_number) {
  return std::string(InOutMessage(TranslateOsError(error_number)).View());
}

std::string NumberedForm(std::int32_t code) {
  return "I/O error " + std::to_string(code);
}

TEST(OsError, ErrorsOfOneCauseShareACodeAndItsMessage) {
  for (const Cause& cause : kCauses) {
    const std::int32_t code = TranslateOsError(cause.error_numbers.front());
    const std::string expected = cause.text != nullptr ? cause.text : NumberedForm(code);
    for (int error_number : cause.error_numbers) {
      EXPECT_EQ(TranslateOsError(error_number), code) << cause.name << ", errno " << error_number;
      EXPECT_EQ(Message(error_number), expected) << cause.name << ", errno " << error_number;
    }
  }
}

TEST(OsError, ErrorsOfDifferentCausesGetDifferentCodes) {
  std::vector<std::int32_t> codes;
  for (const Cause& cause : kCauses) codes.push_back(TranslateOsError(cause.error_numbers.front()));
  for (int error_number : kUnmatched) codes.push_back(TranslateOsError(error_number));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    for (std::size_t j = i + 1; j < codes.size(); ++j) {
      EXPECT_NE(codes[i], codes[j])
          << "entries " << i << " and " << j << " share code " << codes[i];
    }
    for (std::int32_t own : kOwnCodes) EXPECT_NE(codes[i], own) << "entry " << i;
  }
}

// The code each translated error number is shown with: the number the
// Windows API gives the same condition, as the message "I/O error N" shows it.
struct Translated {
  int error_number;
  std::int32_t code;
};

const Translated kShownCodes[] = {
    {EISDIR, 1},
    {ENOENT, 2},
    {EMFILE, 4},
    {ENFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {EBADF, 6},
    {ENOMEM, 8},
    {EINVAL, 87},
    {EPIPE, 109},
    {ENOSPC, 112},
    {EDQUOT, 112},
    {EFBIG, 223},
    {EIO, 1117},
    {ENOTSOCK, 10038},
    {ENETDOWN, 10050},
    {ENETUNREACH, 10051},
    {ENETRESET, 10052},
    {ECONNABORTED, 10053},
    {ECONNRESET, 10054},
    {ENOTCONN, 10057},
    {ESHUTDOWN, 10058},
    {ETIMEDOUT, 10060},
    {ECONNREFUSED, 10061},
    {EHOSTUNREACH, 10065},
};

TEST(OsError, EachErrorNumberComesOutAsTheCodeOfItsCondition) {
  for (const Translated& row : kShownCodes) {
    EXPECT_EQ(TranslateOsError(row.error_number), row.code) << "errno " << row.error_number;
  }
}

// An error without a counterpart keeps its own number with the flag that marks
// application-defined codes; that flag keeps it clear of every code with a
// text.
TEST(OsError, UnmatchedErrorsKeepTheirNumberFlagged) {
  constexpr std::int32_t kFlag = 0x20000000;
  for (int error_number : kUnmatched) {
    const std::int32_t code = TranslateOsError(error_number);
    EXPECT_EQ(code, kFlag | error_number) << "errno " << error_number;
    EXPECT_EQ(Message(error_number), NumberedForm(code)) << "errno " << error_number;
  }
}

// A socket's failures keep the numbers of a socket layer (10000 to 11999 in
// this numbering), so that a reset connection is not shown as a failure of a
// file or a device.
TEST(OsError, SocketErrorsComeOutInTheSocketRange) {
  for (int error_number : kSocketErrors) {
    const std::int32_t code = TranslateOsError(error_number);
    EXPECT_GE(code, 10000) << "errno " << error_number;
    EXPECT_LT(code, 12000) << "errno " << error_number;
  }
}

// Over every error number: a code with a text of its own comes only from the
// errors of that text's cause, and none is a code the program records itself.
TEST(OsError, NoErrorComesOutUnderATextOfAnotherCause) {
  for (int error_number = 1; error_number < 134; ++error_number) {
    const std::int32_t code = TranslateOsError(error_number);
    for (std::int32_t own : kOwnCodes) EXPECT_NE(code, own) << "errno " << error_number;
    const std::string message = Message(error_number);
    if (message == NumberedForm(code)) continue;
    bool of_its_cause = false;
    for (const Cause& cause : kCauses) {
      if (cause.text == nullptr || message != cause.text) continue;
      for (int member : cause.error_numbers) of_its_cause = of_its_cause || member == error_number;
    }
    EXPECT_TRUE(of_its_cause) << "errno " << error_number << " came out as \"" << message << "\"";
  }
}

}  // namespace
}  // namespace kvadrat::platform
