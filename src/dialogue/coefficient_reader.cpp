#include "dialogue/coefficient_reader.h"

#include "failures/in_out_error.h"
#include "streams/in_out.h"
#include "streams/input.h"
#include "streams/parse_number.h"

namespace kvadrat {

Extended ReadCoefficient() {
  // 1. Skip blanks; at end of input the coefficient is +0 and nothing is recorded.
  if (SkipBlanks()) return Extended{};
  // 2. Collect the token; its bytes are its text, and only ASCII can make a
  //    valid number.
  const ParsedNumber number = ParseNumber(ReadToken().View());
  // 3. An invalid token records its code; its value, zero, stores without a fault.
  if (!number.valid) RecordInOutCode(kInvalidNumericInput);
  return number.value;
}

}  // namespace kvadrat
