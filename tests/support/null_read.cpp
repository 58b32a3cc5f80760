#include "null_read.h"

#include <cstdint>

namespace kvadrat::testing {

void ReadAddressZero() {
  int value;
#if defined(__x86_64__)
  asm volatile("movl (%1), %0" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
#elif defined(__aarch64__)
  asm volatile("ldr %w0, [%1]" : "=r"(value) : "r"(std::uintptr_t{0}) : "memory");
#else
#error "no null read for this processor"
#endif
}

}  // namespace kvadrat::testing
