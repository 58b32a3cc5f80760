#include "platform/posix/os_error.h"

#include <cerrno>

namespace kvadrat::platform {

namespace {

struct Translation {
  int error_number;
  std::int32_t code;
};

// Each row keeps the meaning of the code it maps to: 1 invalid function,
// 2 file not found, 4 too many open files, 5 access denied, 6 invalid handle,
// 8 not enough memory, 87 invalid parameter, 109 broken pipe, 112 disk full,
// 223 file too large, 1117 device I/O error.
constexpr Translation kTranslations[] = {
    {EISDIR, 1}, {ENOENT, 2},  {EMFILE, 4},  {ENFILE, 4},  {EACCES, 5},   {EPERM, 5},
    {EBADF, 6},  {ENOMEM, 8},  {EINVAL, 87}, {EPIPE, 109}, {ENOSPC, 112}, {EDQUOT, 112},
    {EFBIG, 223}, {EIO, 1117},
};

// Errors without a counterpart keep their own number, with the flag that marks
// application-defined codes, which keeps them clear of every code with a text.
constexpr std::int32_t kOwnCodeFlag = 0x20000000;

}  // namespace

std::int32_t TranslateOsError(int error_number) {
  for (const Translation& row : kTranslations) {
    if (row.error_number == error_number) return row.code;
  }
  return kOwnCodeFlag | error_number;
}

}  // namespace kvadrat::platform
