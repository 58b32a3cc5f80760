#include "platform/process.h"

#include "platform/web/host.h"

namespace kvadrat::platform {

// Neither Node.js nor a page has a filter for unhandled failures: the
// program always shows them itself.
void OfferUnhandledFailure(std::uintptr_t) {}

void EndProcess(int status) { kvadrat_host_end(status); }

}  // namespace kvadrat::platform
