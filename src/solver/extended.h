// The arithmetic module: the x87 80-bit extended format and every operation the
// program performs on it. Nothing outside this module executes a floating-point
// instruction or touches the x87 control or status word.
//
// Each operation is one x87 instruction followed by FWAIT inside one volatile asm
// statement that also clobbers memory. The unit runs with invalid operation, zero
// divide and overflow unmasked, so a faulting instruction traps at that FWAIT,
// before its result can be stored or used; and because the statement is a compiler
// barrier, no operation can be moved across a write or a check of the program. The
// trap arrives as SIGFPE and is turned into a failure object by the fault guard.
#pragma once

#include <cstdint>

namespace kvadrat {

// Invalid operation, zero divide and overflow fault; denormal operand, underflow
// and precision are masked; 64-bit significand; round to nearest, ties to even.
inline constexpr std::uint16_t kStartupControlWord = 0x1332;

// Empties the register stack, clears every exception flag and loads the
// start-up control word.
void ResetArithmetic();

// The control word in force, for tests.
std::uint16_t CurrentControlWord();

struct Extended {
  long double value = 0.0L;

  // The raw 80-bit encoding: sign bit and 15-bit biased exponent, and the
  // 64-bit significand with its explicit integer bit.
  static Extended FromBits(std::uint16_t sign_exponent, std::uint64_t significand);
  std::uint16_t SignExponent() const;
  std::uint64_t Significand() const;
};

inline Extended operator+(Extended x, Extended y) {
  Extended r;
  asm volatile("faddp\n\tfwait" : "=t"(r.value) : "0"(y.value), "u"(x.value) : "st(1)", "memory");
  return r;
}

inline Extended operator-(Extended x, Extended y) {
  Extended r;
  asm volatile("fsubrp\n\tfwait" : "=t"(r.value) : "0"(y.value), "u"(x.value) : "st(1)", "memory");
  return r;
}

inline Extended operator*(Extended x, Extended y) {
  Extended r;
  asm volatile("fmulp\n\tfwait" : "=t"(r.value) : "0"(y.value), "u"(x.value) : "st(1)", "memory");
  return r;
}

inline Extended operator/(Extended x, Extended y) {
  Extended r;
  asm volatile("fdivrp\n\tfwait" : "=t"(r.value) : "0"(y.value), "u"(x.value) : "st(1)", "memory");
  return r;
}

// Change of sign: exact, never faults.
inline Extended operator-(Extended x) {
  Extended r;
  asm volatile("fchs" : "=t"(r.value) : "0"(x.value) : "memory");
  return r;
}

// The square root rounded once to extended; a negative operand is an invalid
// operation.
inline Extended SquareRoot(Extended x) {
  Extended r;
  asm volatile("fsqrt\n\tfwait" : "=t"(r.value) : "0"(x.value) : "memory");
  return r;
}

// Rounds to an integral value, ties to even.
inline Extended RoundToInteger(Extended x) {
  Extended r;
  asm volatile("frndint\n\tfwait" : "=t"(r.value) : "0"(x.value) : "memory");
  return r;
}

// A double widened to extended: exact.
inline Extended Widen(double x) {
  Extended r;
  asm volatile("fldl %1\n\tfwait" : "=t"(r.value) : "m"(x) : "memory");
  return r;
}

// A small integer made extended: exact.
inline Extended FromInteger(std::int32_t n) {
  Extended r;
  asm volatile("fildl %1" : "=t"(r.value) : "m"(n) : "memory");
  return r;
}

// Rounds to the nearest double. A magnitude of 2^1024 - 2^970 or more is an
// overflow fault; a magnitude below the normal range becomes a subnormal or a
// zero of the same sign; an infinity stays an infinity.
inline double RoundToDouble(Extended x) {
  double r;
  asm volatile("fstpl %0\n\tfwait" : "=m"(r) : "t"(x.value) : "st", "memory");
  return r;
}

// Ordered comparison: an operand that is not a number is an invalid
// operation (the program's operands never are).
inline bool operator<(Extended x, Extended y) {
  bool below;
  asm volatile("fcomi %%st(1), %%st\n\tfwait\n\tsetb %0"
               : "=q"(below)
               : "t"(x.value), "u"(y.value)
               : "cc", "memory");
  return below;
}

// Classification by the encoding alone: these execute no arithmetic.
bool IsNegative(Extended x);  // the sign bit, also for zeros
bool IsZero(Extended x);
bool IsInfinite(Extended x);
bool IsNaN(Extended x);  // including the encodings the unit treats as invalid
bool IsZero(double x);       // the ordered test x == 0; -0 is zero
bool IsBelowZero(double x);  // the ordered test x < 0

// For a finite nonzero x, the exponent e with |x| = f * 2^e, 1 <= f < 2.
int BinaryExponent(Extended x);

// An integral x with 0 <= x < 2^64, as an integer.
std::uint64_t IntegerValue(Extended x);

// Multiplies x by 10^n for n > 0 or divides it by 10^-n for n < 0, by up to
// three factors, each the extended value nearest to its power of ten and each
// applied with its own rounding: 10^(m mod 32), then 10^(32*((m/32) mod 16)),
// then 10^(512*(m/512)), where m = |n| < 5120 and a factor 10^0 is skipped.
Extended ScaleByPowerOfTen(Extended x, int n);

}  // namespace kvadrat
