// Start-up and the end of the process.
#pragma once

namespace kvadrat {

// Loads the start-up arithmetic settings and installs the failure machinery.
// Writes nothing.
void StartProgram();

// Removes the failure machinery, closes standard input and then standard
// output, which writes out what it still buffers, and ends the process.
[[noreturn]] void EndProgram(int status);

}  // namespace kvadrat
