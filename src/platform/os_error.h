// POSIX error numbers translated into the codes of error_codes.h, each into
// the code of the same meaning, so that a message never claims a cause of a
// different kind; an error number without a counterpart keeps its number,
// flagged as application-defined. Shared by the implementations whose system
// reports POSIX error numbers: posix/, and web/ under Node.js.
#pragma once

#include <cstdint>

namespace kvadrat::platform {

std::int32_t TranslateOsError(int error_number);

}  // namespace kvadrat::platform
