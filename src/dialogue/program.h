// The program from start-up to the end of the process: the failure
// machinery, the path of a failure that escapes the dialogue's handler, and
// the end.
#pragma once

#include "failures/exception.h"

namespace kvadrat {

// The whole program around body (the dialogue, or a test's stand-in for it):
// loads the start-up arithmetic settings and installs the failure machinery
// (faults and failed allocations become failure objects, and a failure that
// meets no handler takes the escape path), runs body, and ends the program
// with exit status 0 when body returns. A failure that leaves body, faults
// included, takes the escape path.
[[noreturn]] void RunProgram(void (*body)());

// The escape path of a failure that no handler took: unless the platform's
// filter takes it over, writes out standard output (a failure of that takes
// this one's place, once), shows the failure on standard error, pauses where
// the console closes with the program (PauseBeforeTheConsoleCloses) and ends
// the program with exit status 1.
[[noreturn]] void ReportUnhandledFailure(const Exception& failure);

// Removes the failure machinery, closes standard input, which hands back
// what was read and not consumed, and then standard output, which writes out
// what it still buffers, and ends the process with status. When that last
// write-out fails, the failure is shown on standard error like an escaped one
// and the status becomes 1. The standard descriptors themselves stay open.
[[noreturn]] void EndProgram(int status);

}  // namespace kvadrat
