// Bodies that take a standard handle away, then do what a body of the probe
// or the dialogue does. Under wine a process always has its three standard
// handles (a closed descriptor becomes a handle to the current folder), so the
// runs without one are made here, at the Windows level.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <limits>

#include "dialogue/dialogue.h"
#include "probe/probe.h"

namespace kvadrat::probe {
namespace {

void* volatile kept;

// A handle value that no object has: GetFileType cannot tell its type.
HANDLE UnknownHandle() {
  return reinterpret_cast<HANDLE>(std::uintptr_t{0x7FF0});
}

void DialogueWithoutStandardOutput() {
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  AskAndAnswer();
}

void DialogueWithOutputOfUnknownType() {
  SetStdHandle(STD_OUTPUT_HANDLE, UnknownHandle());
  AskAndAnswer();
}

void DialogueWithoutStandardInput() {
  SetStdHandle(STD_INPUT_HANDLE, INVALID_HANDLE_VALUE);
  AskAndAnswer();
}

void AllocateEnormousWithoutStandardOutput() {
  SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
  // Three quarters of the address space: more than any heap can give.
  volatile std::size_t size = std::numeric_limits<std::size_t>::max() / 4 * 3;
  kept = new char[size];
}

const Body kBodies[] = {
    {"dialogue-without-standard-output", DialogueWithoutStandardOutput},
    {"dialogue-with-output-of-unknown-type", DialogueWithOutputOfUnknownType},
    {"dialogue-without-standard-input", DialogueWithoutStandardInput},
    {"allocate-enormous-without-standard-output", AllocateEnormousWithoutStandardOutput},
};
const Registration kRegistration(kBodies, sizeof kBodies / sizeof kBodies[0]);

}  // namespace
}  // namespace kvadrat::probe
