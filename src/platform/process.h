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

// Whether the console the user reads the program on closes when the program
// ends, taking its last lines with it, while standard input reads that
// console: one that no other process shares (a program started from a file
// manager or a shortcut has one made for it alone). A console shared with a
// command interpreter stays open after the program; where standard input is
// a file or a pipe, nobody answers on the console.
bool ConsoleClosesWithProgram();

// Ends the process at once with the exit status, without running any exit
// handlers or flushing anything; the standard descriptors stay as they are.
[[noreturn]] void EndProcess(int status);

}  // namespace kvadrat::platform
