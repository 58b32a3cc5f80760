// The error codes of failed reads and writes, in the numbering of the Windows
// API: the one language in which this layer reports every I/O failure. A
// Windows layer passes its codes on as they come; the POSIX layer translates
// error numbers into the code of the same meaning.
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
inline constexpr std::int32_t kErrorInvalidParameter = 87;
inline constexpr std::int32_t kErrorBrokenPipe = 109;
inline constexpr std::int32_t kErrorDiskFull = 112;
inline constexpr std::int32_t kErrorFileTooLarge = 223;
inline constexpr std::int32_t kErrorIoDevice = 1117;

// Marks a code as application-defined: an error without a counterpart keeps
// its own number with this flag, which keeps it clear of every code above.
inline constexpr std::int32_t kOwnCodeFlag = 0x20000000;

}  // namespace kvadrat::platform
