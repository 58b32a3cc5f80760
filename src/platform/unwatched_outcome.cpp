// A program alone in its process, its console the only thing it shows: no
// one is told its outcome.
#include "platform/outcome.h"

namespace kvadrat::platform {

bool OutcomeWatched() {
  return false;
}

void TellAnswer(const Answer&) {}

void TellFailure(FailureWay, std::string_view, std::int32_t) {}

}  // namespace kvadrat::platform
