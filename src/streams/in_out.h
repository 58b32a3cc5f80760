// The pending I/O failure code. Reading and writing never raise: they record
// a code here, a later code replacing an earlier one, and go on as they would
// without it. CheckInOut, placed at fixed points of the dialogue, turns a
// pending code into an EInOutError.
#pragma once

#include <cstdint>

namespace kvadrat {

void RecordInOutCode(std::int32_t code);
std::int32_t PendingInOutCode();

// If a code is pending, clears it and raises an EInOutError for it, located
// right after the call.
void CheckInOut();

}  // namespace kvadrat
