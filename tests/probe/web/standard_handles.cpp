// Bodies that close a standard descriptor, then do what a body of the probe
// or the dialogue does. Node.js opens /dev/null in place of a descriptor that
// is closed when it starts, so the runs without one are made here: the
// descriptor is closed through Node.js once the program runs.
#include <emscripten.h>

#include <cstddef>

#include "dialogue/dialogue.h"
#include "probe/probe.h"

namespace kvadrat::probe {
namespace {

EM_JS(void, CloseDescriptor, (int descriptor), { require('fs').closeSync(descriptor); });

void* volatile kept;

void DialogueWithoutStandardOutput() {
  CloseDescriptor(1);
  AskAndAnswer();
}

void DialogueWithoutStandardInput() {
  CloseDescriptor(0);
  AskAndAnswer();
}

void AllocateEnormousWithoutStandardOutput() {
  CloseDescriptor(1);
  volatile std::size_t size = std::size_t{3} << 30;
  kept = new char[size];
}

const Body kBodies[] = {
    {"dialogue-without-standard-output", DialogueWithoutStandardOutput},
    {"dialogue-without-standard-input", DialogueWithoutStandardInput},
    {"allocate-enormous-without-standard-output", AllocateEnormousWithoutStandardOutput},
};
const Registration kRegistration(kBodies, sizeof kBodies / sizeof kBodies[0]);

}  // namespace
}  // namespace kvadrat::probe
