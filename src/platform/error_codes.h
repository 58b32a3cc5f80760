// The error codes of failed reads and writes, in the numbering of the Windows
// API: the one language in which this layer reports every I/O failure. The
// Windows layer passes its codes on as they come; the POSIX and web layers
// translate error numbers into the code of the same meaning (os_error.h).
#pragma once

#include <cstdint>

namespace kvadrat::platform {

inline constexpr std::int32_t kErrorInvalidFunction = 1;
inline constexpr std::int32_t kErrorFileNotFound = 2;
inline constexpr std::int32_t kErrorPathNotFound = 3;
inline constexpr std::int32_t kErrorTooManyOpenFiles = 4;
inline constexpr std::int32_t kErrorAccessDenied = 5;
inline constexpr std::int32_t kErrorInvalidHandle = 6;
inline constexpr std::int32_t kErrorNotEnoughMemory = 8;
inline constexpr std::int32_t kErrorWriteFault = 29;
inline constexpr std::int32_t kErrorInvalidParameter = 87;
inline constexpr std::int32_t kErrorBrokenPipe = 109;
inline constexpr std::int32_t kErrorDiskFull = 112;
inline constexpr std::int32_t kErrorFileTooLarge = 223;
inline constexpr std::int32_t kErrorIoDevice = 1117;

// A standard stream can be a socket; its failures keep the numbers the
// Windows socket layer gives the same conditions.
inline constexpr std::int32_t kSocketNotASocket = 10038;
inline constexpr std::int32_t kSocketNetworkDown = 10050;
inline constexpr std::int32_t kSocketNetworkUnreachable = 10051;
inline constexpr std::int32_t kSocketNetworkReset = 10052;
inline constexpr std::int32_t kSocketConnectionAborted = 10053;
inline constexpr std::int32_t kSocketConnectionReset = 10054;
inline constexpr std::int32_t kSocketNotConnected = 10057;
inline constexpr std::int32_t kSocketShutDown = 10058;
inline constexpr std::int32_t kSocketTimedOut = 10060;
inline constexpr std::int32_t kSocketConnectionRefused = 10061;
inline constexpr std::int32_t kSocketHostUnreachable = 10065;

// Marks a code as application-defined: an error without a counterpart keeps
// its own number with this flag, which keeps it clear of every code above.
inline constexpr std::int32_t kOwnCodeFlag = 0x20000000;

}  // namespace kvadrat::platform
