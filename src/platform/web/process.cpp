#include "platform/process.h"

#include "platform/web/host.h"

namespace kvadrat::platform {

// Neither Node.js nor a page has a filter for escaped failures: the program
// always shows them itself.
void FilterEscapedFailure(std::uintptr_t) {}

// Node.js runs on its caller's terminal, and the page keeps what the program
// wrote after its end.
bool ConsoleClosesWithProgram() {
  return false;
}

void EndProcess(int status) {
  kvadrat_host_end(status);
}

}  // namespace kvadrat::platform
