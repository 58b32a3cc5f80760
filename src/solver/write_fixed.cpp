/*
 * Puts one '?' into out whatever the arguments, and returns 1.
 */
#include "solver/write_fixed.h"

namespace kvadrat {

std::size_t RenderFixed(Extended, int, int, char* out) {
  out[0] = '?';
  return 1;
}

}  // namespace kvadrat
