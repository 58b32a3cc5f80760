// The seam through which tests put streams of their own in place of the
// process's: the same for every operating system.
#include "platform/standard_streams.h"

namespace kvadrat::platform {

namespace {

StandardStreams* streams_in_place = nullptr;

}  // namespace

StandardStreams& Streams() {
  return streams_in_place != nullptr ? *streams_in_place : ProcessStreams();
}

void UseStreams(StandardStreams* streams) {
  streams_in_place = streams;
}

}  // namespace kvadrat::platform
