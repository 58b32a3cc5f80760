// The end of the process.
#pragma once

namespace kvadrat::platform {

// Ends the process at once with the exit status, without running any exit
// handlers or flushing anything; the standard descriptors stay as they are.
[[noreturn]] void EndProcess(int status);

}  // namespace kvadrat::platform
