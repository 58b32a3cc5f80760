#include "probe/system.h"

namespace kvadrat::probe {

// WebAssembly memory has no pages closed to writing.
volatile char* ReadOnlyPage() {
  return nullptr;
}

// The engine's stack has a fixed size of its own.
void BoundTheStack() {}

// The probe's memory cannot grow beyond the limit it is linked with
// (tests/CMakeLists.txt), so the heap runs out for real.
void LimitAddressSpace() {}

}  // namespace kvadrat::probe
