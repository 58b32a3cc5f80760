/*
 * Holds the latest recorded code, zero meaning none, until CheckInOut raises it.
 */
#include "streams/in_out.h"

#include "failures/in_out_error.h"

namespace kvadrat {

namespace {

std::int32_t in_out_code = 0;

}  // namespace

void RecordInOutCode(std::int32_t code) { in_out_code = code; }

std::int32_t PendingInOutCode() { return in_out_code; }

__attribute__((noinline)) void CheckInOut() {
  if (in_out_code == 0) return;
  const std::int32_t code = in_out_code;
  // Cleared before RaiseAt, so a handler finds no code pending.
  in_out_code = 0;
  RaiseAt(EInOutError(code), KVADRAT_RETURN_ADDRESS());
}

}  // namespace kvadrat
