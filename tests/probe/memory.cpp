// Bodies whose allocations fail: one request too large for any heap, and a
// heap exhausted for real under a tight address-space limit.
#include <cstddef>

#include "arithmetic/extended.h"
#include "decimal/scale_by_power_of_ten.h"
#include "failures/out_of_memory.h"
#include "probe.h"
#include "probe/system.h"

namespace kvadrat::probe {
namespace {

void* volatile kept;  // keeps every allocation alive and observed

// Larger than any address space: operator new fails at once.
std::size_t EnormousSize() {
  volatile std::size_t size = std::size_t{1} << 62;
  return size;
}

void AllocateEnormous() {
  kept = new char[EnormousSize()];
}

// A failure raised inside a function that must not raise meets no handler.
void AllocateWhereNothingMayRaise() noexcept {
  kept = new char[EnormousSize()];
}

// Allocates in ever smaller blocks until not even one byte can be had, so
// that the last failure is raised with the heap empty; that one goes on to
// the handler.
void ExhaustAddressSpace() {
  LimitAddressSpace();
  std::size_t block = 1 << 20;
  for (;;) {
    try {
      kept = new char[block];
    } catch (const EOutOfMemory&) {
      if (block == 1) throw;
      block /= 2;
    }
  }
}

Extended extended_sink;

// The heap cannot serve a single byte when the arithmetic faults: the fault
// must still come out as its own failure, not as exhausted memory.
void OverflowWithTheHeapExhausted() {
  try {
    ExhaustAddressSpace();
  } catch (const EOutOfMemory&) {
  }
  const Extended huge = ScaleByPowerOfTen(FromInteger(1), 4000);
  extended_sink = huge * huge;
}

const Body kBodies[] = {
    {"allocate-enormous", AllocateEnormous},
    {"allocate-where-nothing-may-raise", AllocateWhereNothingMayRaise},
    {"exhaust-address-space", ExhaustAddressSpace},
    {"overflow-with-heap-exhausted", OverflowWithTheHeapExhausted},
};
const Registration kRegistration(kBodies, 4);

}  // namespace
}  // namespace kvadrat::probe
