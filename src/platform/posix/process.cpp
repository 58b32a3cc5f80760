#include "platform/process.h"

#include <unistd.h>

namespace kvadrat::platform {

// POSIX systems have no filter for escaped failures: the program always
// shows them itself.
void FilterEscapedFailure(std::uintptr_t) {}

// A terminal belongs to whoever opened it, and it outlives the program.
bool ConsoleClosesWithProgram() {
  return false;
}

void EndProcess(int status) {
  _exit(status);
}

}  // namespace kvadrat::platform
