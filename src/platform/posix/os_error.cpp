/*
 * Looks a POSIX error number up in a fixed table and returns the code paired with it, or the
 * number itself combined with a flag.
 */
#include "platform/posix/os_error.h"

#include <cerrno>

#include "platform/error_codes.h"

namespace kvadrat::platform {

namespace {

struct Translation {
  int error_number;
  std::int32_t code;
};

// Two numbers may share a code, as EACCES and EPERM do, so a code does not lead back to one
// number.
constexpr Translation kTranslations[] = {
    {EISDIR, kErrorInvalidFunction},  {ENOENT, kErrorFileNotFound},
    {EMFILE, kErrorTooManyOpenFiles}, {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},     {EPERM, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},     {ENOMEM, kErrorNotEnoughMemory},
    {EINVAL, kErrorInvalidParameter}, {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},         {EDQUOT, kErrorDiskFull},
    {EFBIG, kErrorFileTooLarge},      {EIO, kErrorIoDevice},
};

}  // namespace

std::int32_t TranslateOsError(int error_number) {
  for (const Translation& row : kTranslations) {
    if (row.error_number == error_number) return row.code;
  }
  // Zero has no row either and would yield the bare flag, so call this only after a failure.
  return kOwnCodeFlag | error_number;
}

}  // namespace kvadrat::platform
