// Operating-system error codes, translated into the numbering that the
// program's I/O message table is written for, so that a message never
// claims a cause of a different kind.
#pragma once

#include <cstdint>

namespace kvadrat::platform {

std::int32_t TranslateOsError(int error_number);

}  // namespace kvadrat::platform
