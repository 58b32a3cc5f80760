// The end of the process.
#pragma once

#include <cstdint>

namespace kvadrat::platform {

// Asks the platform's filter for failures that no handler took, where it has
// one, about an escaped failure raised at location. Returns when the program
// is to show the failure itself; when the platform takes the failure over (as
// it does with a debugger attached), it is left to the platform and this
// never returns.
void FilterEscapedFailure(std::uintptr_t location);

// Ends the process at once with the exit status, without running any exit
// handlers or flushing anything; the standard descriptors stay as they are.
[[noreturn]] void EndProcess(int status);

}  // namespace kvadrat::platform
