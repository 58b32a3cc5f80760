#include "compiler/code_address.h"

namespace kvadrat {

// Never inlined: its return address must lie in the code that called it.
__attribute__((noinline)) std::uintptr_t CodeAddressHere() {
  return KVADRAT_RETURN_ADDRESS();
}

}  // namespace kvadrat
