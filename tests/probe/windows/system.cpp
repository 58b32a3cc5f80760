#include "probe/system.h"

#include <windows.h>

#include <cstddef>
#include <limits>

namespace kvadrat::probe {

volatile char* ReadOnlyPage() {
  void* const page = VirtualAlloc(nullptr, 1, MEM_COMMIT | MEM_RESERVE, PAGE_READONLY);
  return static_cast<volatile char*>(page);
}

// The main thread's stack has a fixed size from the executable's header.
void BoundTheStack() {}

// Windows has no limit on a process's address space that wine keeps, so the
// address space is used up instead: every free region of 16 MiB or more is
// reserved, without memory behind it. What the heap can still get is what it
// holds now and the smaller holes left.
void LimitAddressSpace() {
  constexpr std::size_t kLeastRegion = std::size_t{16} << 20;
  constexpr std::size_t kLargestRegion = std::numeric_limits<std::size_t>::max() / 2 + 1;
  for (std::size_t size = kLargestRegion; size >= kLeastRegion; size /= 2) {
    while (VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS) != nullptr) {
    }
  }
}

}  // namespace kvadrat::probe
