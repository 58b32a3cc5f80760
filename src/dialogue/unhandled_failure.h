// A failure that escapes the dialogue's failure handler: what standard output
// still buffers is written out, the failure is shown on standard error, and
// the process ends with exit status 1.
#pragma once

#include "failures/exception.h"

namespace kvadrat {

// Writes the escape text of failure to standard error in one write, then CR
// LF in a second; a failure of either write is ignored.
void ShowEscapedFailure(const Exception& failure);

// For a failure that no handler took: writes out standard output (a failure
// of that is shown instead, once), shows the failure and ends the program
// with exit status 1.
[[noreturn]] void ReportUnhandledFailure(const Exception& failure);

// The same for the object being handled when it is not an Exception: the
// class name is that of its type, and the message is empty.
[[noreturn]] void ReportUnhandledForeignFailure();

// The display for unhandled failures: a failure raised where no handler
// stands, or leaving code that must not raise, is reported as above instead
// of aborting the process.
void InstallUnhandledFailureDisplay();
void RemoveUnhandledFailureDisplay();

}  // namespace kvadrat
