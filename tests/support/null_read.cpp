#include "null_read.h"

#include <cstdint>

namespace kvadrat::testing {

void ReadAddressZero() {
  int value;
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("movl (%1), %0" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
#elif defined(__aarch64__)
  asm volatile("ldr %w0, [%1]" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
#elif defined(__wasm__)
  // No checking build exists here; the pointer is read from memory, so the
  // compiler cannot see that it is null.
  int* volatile address = nullptr;
  value = *address;
  static_cast<void>(value);
#else
#error "no null read for this processor"
#endif
}

}  // namespace kvadrat::testing
