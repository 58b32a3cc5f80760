#include "failures/out_of_memory.h"

#include <new>
#include <optional>

namespace kvadrat {

namespace {

// Lives in static storage: making it cannot fail for want of memory.
std::optional<EOutOfMemory> preallocated;

// The new-handler: operator new calls it when an allocation fails. The copy
// that is thrown lives in the runtime's exception storage, which falls back to
// an emergency pool when the heap has nothing left.
[[noreturn]] void RaiseOutOfMemory() {
  preallocated->SetLocation(CodeAddressHere());
  throw *preallocated;
}

}  // namespace

void InstallOutOfMemoryFailure() {
  preallocated.emplace(kOutOfMemoryMessage);
  std::set_new_handler(RaiseOutOfMemory);
}

void RemoveOutOfMemoryFailure() {
  std::set_new_handler(nullptr);
  preallocated.reset();
}

}  // namespace kvadrat
