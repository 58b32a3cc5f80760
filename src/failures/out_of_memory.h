// Exhausted memory. One EOutOfMemory object is made at start-up and raised
// for every allocation that fails, so that reporting it needs no new memory.
#pragma once

#include "failures/exception.h"

namespace kvadrat {

KVADRAT_FAILURE_CLASS(EHeapException, Exception);
KVADRAT_FAILURE_CLASS(EOutOfMemory, EHeapException);

inline constexpr std::string_view kOutOfMemoryMessage = "Out of memory";

// Makes the preallocated object and has every failed allocation raise it.
void InstallOutOfMemoryFailure();

// Failed allocations go back to the runtime's own treatment, and the
// preallocated object is destroyed.
void RemoveOutOfMemoryFailure();

}  // namespace kvadrat
