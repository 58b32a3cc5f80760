#include "solver/failure.h"

#include <algorithm>
#include <cstring>

namespace kvadrat {

Exception::Exception(std::string_view message)
    : length_(std::min(message.size(), kMessageCapacity)) {
  std::memcpy(message_, message.data(), length_);
}

// Never inlined: its return address must lie in the code that called it.
__attribute__((noinline)) std::uintptr_t LocationAfterThisCall() {
  return reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
}

}  // namespace kvadrat
