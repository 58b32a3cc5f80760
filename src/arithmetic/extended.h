// The arithmetic module: the x87 80-bit extended format and every operation the
// program performs on it. Nothing outside this module does floating-point
// arithmetic or touches the x87 control or status word; everything else uses
// only the interface below.
//
// Two backends give the same bits and the same faults, chosen at build time:
// - the x87 unit itself where long double is its format (extended_x87.h). The
//   unit runs with invalid operation, zero divide and overflow unmasked, so a
//   faulting instruction traps at the next waiting instruction: the FWAIT that
//   ends every operation that can fault, or within the chain of products by
//   ten the next product. Either comes before the result can be stored or
//   used. The operations are volatile asm statements that clobber memory, so
//   none can be moved across a write or a check of the program; the chain's
//   products are the exception, bound in place only by the value they
//   multiply and by their closing FWAIT. The trap reaches the program as a
//   hardware fault of the platform layer.
// - integer arithmetic on the encoding everywhere else, and on x86 when built
//   with KVADRAT_SOFT_EXTENDED (extended_soft.h). A faulting operation resets
//   the arithmetic and calls the fault handler below from inside the
//   operation, before its result exists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// KVADRAT_X87_EXTENDED is 1 for the x87 backend and 0 for the software one;
// the build defines it for everything that includes this header.
#ifndef KVADRAT_X87_EXTENDED
#error "KVADRAT_X87_EXTENDED must be defined by the build (src/CMakeLists.txt)"
#endif

namespace kvadrat {

// True where the operations run on the x87 unit and their faults arrive as
// signals; false where the operations raise their failures themselves.
inline constexpr bool kHardwareExtended = KVADRAT_X87_EXTENDED != 0;

// Invalid operation, zero divide and overflow fault; denormal operand, underflow
// and precision are masked; 64-bit significand; round to nearest, ties to even.
inline constexpr std::uint16_t kStartupControlWord = 0x1332;

// Empties the register stack, clears every exception flag and loads the
// start-up control word. The software backend has no unit to reset: its
// settings are fixed at the start-up ones, and this does nothing.
void ResetArithmetic();

// The faults an operation can raise.
enum class ArithmeticFault : std::uint8_t { kInvalidOperation, kZeroDivide, kOverflow };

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

// An extended value: 1 sign bit, a 15-bit exponent with bias 16383 and a
// 64-bit significand with an explicit integer bit. A default one is +0.
class Extended {
 public:
  constexpr Extended() = default;

  // The raw 80-bit encoding: sign bit and 15-bit biased exponent, and the
  // 64-bit significand with its explicit integer bit.
  static constexpr Extended FromBits(std::uint16_t sign_exponent, std::uint64_t significand);
  std::uint16_t SignExponent() const;
  std::uint64_t Significand() const;

 private:
#if KVADRAT_X87_EXTENDED
  friend struct X87Register;
  long double value_ = 0.0L;
#else
  std::uint16_t sign_exponent_ = 0;
  std::uint64_t significand_ = 0;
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

// A double widened to extended: exact.
Extended Widen(double x);

// A small integer made extended: exact.
Extended FromInteger(std::int32_t n);

// Rounds to the nearest double. A magnitude of 2^1024 - 2^970 or more is an
// overflow fault; a magnitude below the normal range becomes a subnormal or a
// zero of the same sign; an infinity stays an infinity.
double RoundToDouble(Extended x);

// Ordered comparison: an operand that is not a number is an invalid
// operation (the program's operands never are).
bool operator<(Extended x, Extended y);

// Classification by the encoding alone: these execute no arithmetic.
bool IsNegative(Extended x);  // the sign bit, also for zeros
bool IsZero(Extended x);
bool IsInfinite(Extended x);
bool IsNaN(Extended x);  // including the encodings the unit treats as invalid

// A double compared with zero by the platform's own double comparison (on
// x86-64 an SSE instruction, not the x87 unit).
bool IsZero(double x);       // x == 0; -0 is zero
bool IsBelowZero(double x);  // x < 0

// For a finite nonzero x, the exponent e with |x| = f * 2^e, 1 <= f < 2.
int BinaryExponent(Extended x);

// An integral x with 0 <= x < 2^64, as an integer.
std::uint64_t IntegerValue(Extended x);

// A nonnegative integer below 2^63 made extended: exact.
Extended FromSmallInteger(std::uint64_t n);

// The decimal digits of a mantissa are accumulated from left to right as one
// integer: starting from 0, value := value * 10 + digit for each digit, the
// product and the sum each rounded to extended. While the accumulated integer
// is at most this bound, value * 10 + digit stays below 2^63: exact in integer
// arithmetic and in extended alike, so the caller takes those digits into an
// integer itself.
inline constexpr std::uint64_t kExactDigitsBound = (std::uint64_t{1} << 63) / 10 - 1;

// The accumulation from where the integer steps end: leading is what the
// digits so far gave, more the digits ('0' to '9') that follow, a '.' among
// them skipped. When more is not empty, leading is above kExactDigitsBound
// (and below 2^63), as it is where exact accumulation ends.
Extended AccumulateDigits(std::uint64_t leading, std::string_view more);

// x multiplied by ten, count times over, each product rounded to extended.
Extended MultiplyByTenRepeatedly(Extended x, std::size_t count);

// Multiplies x by 10^n for n > 0 or divides it by 10^-n for n < 0, by up to
// three factors, each the extended value nearest to its power of ten and each
// applied with its own rounding: 10^(m mod 32), then 10^(32*((m/32) mod 16)),
// then 10^(512*(m/512)), where m = |n| < 5120 and a factor 10^0 is skipped.
Extended ScaleByPowerOfTen(Extended x, int n);

}  // namespace kvadrat

// The backend's definitions of the operations above: x87 instructions, or the
// software backend's integer arithmetic.
#if KVADRAT_X87_EXTENDED
#include "arithmetic/extended_x87.h"
#else
#include "arithmetic/extended_soft_backend.h"
#endif
#include "arithmetic/extended_powers.h"
