// The program from start-up to the end of the process.
#pragma once

namespace kvadrat {

// The whole program around body (the dialogue, or a test's stand-in for it):
// loads the start-up arithmetic settings and installs the failure machinery
// (faults and failed allocations become failure objects, and a failure that
// meets no handler is shown on standard error), then runs body, which ends
// the program itself. A failure that leaves body, faults included, is shown
// on standard error and ends the program with exit status 1.
[[noreturn]] void RunProgram(void (*body)());

// Removes the failure machinery, closes standard input, which hands back
// what was read and not consumed, and then standard output, which writes out
// what it still buffers, and ends the process with
// status. When that last write-out fails, the failure is shown on standard
// error like an escaped one and the status becomes 1. The standard
// descriptors themselves stay open.
[[noreturn]] void EndProgram(int status);

}  // namespace kvadrat
