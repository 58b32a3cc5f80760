// The arithmetic module: the x87 80-bit extended format and every operation
// the program performs on it. Nothing outside this module does floating-point
// arithmetic or touches the x87 control or status word; everything else uses
// only the interface below.
//
// Two backends give the same bits and the same faults, chosen at build time:
// - the x87 unit itself where long double is its format (extended_x87.h),
//   whose faults trap and reach the program as hardware faults of the
//   platform layer;
// - the software unit's integer arithmetic on the pattern everywhere else,
//   and on x86 when built with KVADRAT_SOFT_EXTENDED (extended_soft.h), which
//   delivers a fault to the fault handler below.
// Either way a faulting operation ends before its result can be stored or
// used.
#pragma once

#include <cstddef>
#include <cstdint>

#include "arithmetic/arithmetic_fault.h"
#include "arithmetic/extended_bits.h"

// KVADRAT_X87_EXTENDED is 1 for the x87 backend and 0 for the software one;
// the build defines it for everything that includes this header.
#ifndef KVADRAT_X87_EXTENDED
#error "KVADRAT_X87_EXTENDED must be defined by the build (src/CMakeLists.txt)"
#endif

namespace kvadrat {

// True where the operations run on the x87 unit, whose faults arrive as
// hardware faults; false where the software backend delivers them itself.
inline constexpr bool kHardwareExtended = KVADRAT_X87_EXTENDED != 0;

// Invalid operation, zero divide and overflow fault; denormal operand, underflow
// and precision are masked; 64-bit significand; round to nearest, ties to even.
inline constexpr std::uint16_t kStartupControlWord = 0x1332;

// Empties the register stack, clears every exception flag and loads the
// start-up control word. The software backend has no unit to reset: its
// settings are fixed at the start-up ones, and this does nothing.
void ResetArithmetic();

// Where the software backend delivers a fault, with the code address right
// after the faulting operation. The handler must not return (it raises the
// fault's failure); while none is set, a fault ends the process, as an
// unhandled trap of the x87 unit does. Returns the handler it replaces.
using ArithmeticFaultHandler = void (*)(ArithmeticFault fault, std::uintptr_t location);
ArithmeticFaultHandler SetArithmeticFaultHandler(ArithmeticFaultHandler handler);

// The control word in force, for tests. The x87 unit reads its reserved bit 6
// back as 1; the software backend reports kStartupControlWord, the settings it
// always computes under.
std::uint16_t CurrentControlWord();

// An extended value. A default one is +0. Bits() and FromBits() are the one
// crossing between a value and its 80-bit pattern.
class Extended {
 public:
  constexpr Extended() = default;

  static constexpr Extended FromBits(ExtendedBits bits);
  ExtendedBits Bits() const;

 private:
#if KVADRAT_X87_EXTENDED
  friend struct X87Register;
  long double value_ = 0.0L;
#else
  ExtendedBits bits_;
#endif
};

// Each result is rounded once to extended, to nearest with ties to even; below
// the normal range it is a denormal rounded the same way, without a fault. A
// result beyond the largest extended value is an overflow; 0 * inf, inf - inf,
// inf / inf and 0 / 0 are invalid operations; a finite nonzero value over zero
// is a division by zero.
Extended operator+(Extended x, Extended y);
Extended operator-(Extended x, Extended y);
Extended operator*(Extended x, Extended y);
Extended operator/(Extended x, Extended y);

// Change of sign: exact, never faults.
Extended operator-(Extended x);

// The square root rounded once to extended; a negative operand is an invalid
// operation.
Extended SquareRoot(Extended x);

// Rounds to an integral value, ties to even.
Extended RoundToInteger(Extended x);

// x multiplied by ten, count times over, each product rounded to extended:
// the one long chain of dependent products that reading a long mantissa
// needs, kept on the unit as one instruction sequence.
Extended MultiplyByTenRepeatedly(Extended x, std::size_t count);

// A double widened to extended: exact.
Extended Widen(double x);

// An integer made extended: exact, as the 64-bit significand holds any.
Extended FromInteger(std::int64_t n);

// Rounds to the nearest double. A magnitude of 2^1024 - 2^970 or more is an
// overflow fault; a magnitude below the normal range becomes a subnormal or a
// zero of the same sign; an infinity stays an infinity.
double RoundToDouble(Extended x);

// Whether x is a number that RoundToDouble takes without an overflow: a
// magnitude below 2^1024 - 2^970, or an infinity (a NaN is none). By the
// pattern alone, like the classification below.
bool FitsDouble(Extended x);

// Ordered comparison: an operand that is not a number is an invalid
// operation (the program's operands never are).
bool operator<(Extended x, Extended y);

// Classification by the pattern alone: these execute no arithmetic.
bool IsNegative(Extended x);  // the sign bit, also for zeros
bool IsZero(Extended x);
bool IsInfinite(Extended x);
bool IsNaN(Extended x);  // including the patterns the unit refuses as operands

// A double compared with zero by the platform's own double comparison (on
// x86-64 an SSE instruction, not the x87 unit).
bool IsZero(double x);       // x == 0; -0 is zero
bool IsBelowZero(double x);  // x < 0

// For a finite nonzero x, the exponent e with |x| = f * 2^e, 1 <= f < 2.
int BinaryExponent(Extended x);

// An integral x with 0 <= x < 2^64, as an integer.
std::uint64_t IntegerValue(Extended x);

}  // namespace kvadrat

// The backend's definitions of the operations above: x87 instructions, or the
// software unit's integer arithmetic.
#if KVADRAT_X87_EXTENDED
#include "arithmetic/extended_x87.h"
#else
#include "arithmetic/extended_soft.h"
#endif
