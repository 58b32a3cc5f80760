#include "dialogue/coefficient_reader.h"

#include "decimal/parse_number.h"
#include "failures/in_out_error.h"
#include "streams/in_out.h"
#include "streams/input.h"

namespace kvadrat {

Extended ReadCoefficient() {
  // 1. Skip blanks; at end of input the coefficient is +0 and nothing is recorded.
  if (SkipBlanks()) return Extended{};
  // 2. Collect the token and take its bytes as its text. The number syntax is
  //    ASCII, bytes 0 to 127 are ASCII in every ANSI code page, and a byte
  //    above 127 never decodes to an ASCII character, so decoding the token in
  //    the system's code page first could not change whether it is a number,
  //    or which.
  const ParsedNumber number = ParseNumber(ReadToken().View());
  // 3. An invalid token records its code; its value, zero, stores without a fault.
  if (!number.valid) RecordInOutCode(kInOutInvalidNumericInput);
  return number.value;
}

}  // namespace kvadrat
