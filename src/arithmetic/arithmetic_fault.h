// The faults an arithmetic operation can raise, in one vocabulary for both
// backends: the software unit reports them beside its results, and the fault
// handler of extended.h receives them.
#pragma once

#include <cstdint>

namespace kvadrat {

// Invalid operation, zero divide and overflow fault under the start-up
// control word; denormal operand, underflow and precision never do.
enum class ArithmeticFault : std::uint8_t { kNone, kInvalidOperation, kZeroDivide, kOverflow };

}  // namespace kvadrat
