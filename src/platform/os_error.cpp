#include "platform/os_error.h"

#include <cerrno>

#include "platform/error_codes.h"

namespace kvadrat::platform {

namespace {

struct Translation {
  int error_number;
  std::int32_t code;
};

// Each error number and the code of the same meaning. A standard stream can
// be a socket: a reset or aborted connection, one never made or shut down, a
// network or host that cannot be reached take the numbers the Windows socket
// layer gives the same conditions, not the flagged form of an unknown error.
// Reads and writes meet all of them but ENOTSOCK, which only a socket call on
// something else gives; it is kept so that the family is whole.
constexpr Translation kTranslations[] = {
    {EISDIR, kErrorInvalidFunction},
    {ENOENT, kErrorFileNotFound},
    {EMFILE, kErrorTooManyOpenFiles},
    {ENFILE, kErrorTooManyOpenFiles},
    {EACCES, kErrorAccessDenied},
    {EPERM, kErrorAccessDenied},
    {EBADF, kErrorInvalidHandle},
    {ENOMEM, kErrorNotEnoughMemory},
    {EINVAL, kErrorInvalidParameter},
    {EPIPE, kErrorBrokenPipe},
    {ENOSPC, kErrorDiskFull},
    {EDQUOT, kErrorDiskFull},
    {EFBIG, kErrorFileTooLarge},
    {EIO, kErrorIoDevice},
    {ENOTSOCK, kSocketNotASocket},
    {ENETDOWN, kSocketNetworkDown},
    {ENETUNREACH, kSocketNetworkUnreachable},
    {ENETRESET, kSocketNetworkReset},
    {ECONNABORTED, kSocketConnectionAborted},
    {ECONNRESET, kSocketConnectionReset},
    {ENOTCONN, kSocketNotConnected},
    {ESHUTDOWN, kSocketShutDown},
    {ETIMEDOUT, kSocketTimedOut},
    {ECONNREFUSED, kSocketConnectionRefused},
    {EHOSTUNREACH, kSocketHostUnreachable},
};
}  // namespace

std::int32_t TranslateOsError(int error_number) {
  for (const Translation& row : kTranslations) {
    if (row.error_number == error_number) return row.code;
  }
  return kOwnCodeFlag | error_number;
}

}  // namespace kvadrat::platform
