// Reading one coefficient from standard input.
#pragma once

#include "arithmetic/extended.h"

namespace kvadrat {

// Reads one number. At end of input yields 0 and records nothing; an invalid
// token records code 106 and yields 0. The only failure that can leave it is
// an overflow while scaling the value.
Extended ReadCoefficient();

}  // namespace kvadrat
