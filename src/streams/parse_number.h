// The value of a number's text: the number syntax, and the digits accumulated
// and scaled in extended precision.
#pragma once

#include <string_view>

#include "arithmetic/extended.h"

namespace kvadrat {

struct ParsedNumber {
  Extended value;
  bool valid;
};

// The value of one token's text. An invalid text gives valid == false and a
// zero value. A scaled magnitude beyond the extended range faults (overflow);
// nothing else has an effect.
ParsedNumber ParseNumber(std::string_view text);

}  // namespace kvadrat
