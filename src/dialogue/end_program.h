// Start-up and the end of the process.
#pragma once

namespace kvadrat {

// Loads the start-up arithmetic settings and installs the failure machinery:
// hardware faults and failed allocations become failure objects, and a
// failure that meets no handler is shown on standard error. Writes nothing.
void StartProgram();

// Removes the failure machinery, closes standard input and then standard
// output, which writes out what it still buffers, and ends the process with
// status. When that last write-out fails, the failure is shown on standard
// error like an escaped one and the status becomes 1. The standard
// descriptors themselves stay open.
[[noreturn]] void EndProgram(int status);

}  // namespace kvadrat
