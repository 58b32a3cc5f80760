// The x87 backend's operations. The unit runs with invalid operation, zero
// divide and overflow unmasked, so a faulting instruction raises its fault at
// the next waiting instruction, which comes before the result can be stored
// or used; the trap reaches the program as a hardware fault of the platform
// layer.
//
// Every operation but the chain of products by ten (MultiplyByTenRepeatedly)
// is one volatile asm statement that clobbers memory, so none can be moved
// across a write or a check of the program:
// - sum, difference, product, quotient, square root, rounding to an integer,
//   widening of a double and rounding to one: one instruction, then FWAIT;
// - the comparison: FCOMI, FWAIT, and SETB to read the flag it set;
// - negation (FCHS) and the integer load (FILD): one instruction and no
//   FWAIT, as they cannot fault.
// Included by extended.h only; nothing else uses it.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "arithmetic/extended.h"

namespace kvadrat {

// The unit keeps an extended value in memory as the significand, then the
// sign and exponent, then padding up to the size of long double: 16 bytes on
// x86-64, 12 on 32-bit x86. The significand is held as its two 32-bit halves
// (low half first), so that the image is aligned to 4 bytes on both and is
// exactly long double's size: a 64-bit member would be aligned to 8 on 32-bit
// Windows and pad the image to 16.
struct X87MemoryImage {
  std::uint32_t significand_low;
  std::uint32_t significand_high;
  std::uint16_t sign_exponent;
  unsigned char padding[sizeof(long double) - 10];

  static constexpr X87MemoryImage Of(ExtendedBits bits) {
    return {static_cast<std::uint32_t>(bits.significand),
            static_cast<std::uint32_t>(bits.significand >> 32),
            bits.sign_exponent,
            {}};
  }
  constexpr ExtendedBits Bits() const {
    return {sign_exponent, std::uint64_t{significand_high} << 32 | significand_low};
  }
};
static_assert(sizeof(X87MemoryImage) == sizeof(long double));

inline constexpr Extended Extended::FromBits(ExtendedBits bits) {
  Extended x;
  x.value_ = std::bit_cast<long double>(X87MemoryImage::Of(bits));
  return x;
}

// The register value of an extended, for the instructions below.
struct X87Register {
  static long double Of(Extended x) { return x.value_; }
  static Extended From(long double value) {
    Extended x;
    x.value_ = value;
    return x;
  }
};

inline Extended operator+(Extended x, Extended y) {
  long double r;
  asm volatile("faddp\n\tfwait"
               : "=t"(r)
               : "0"(X87Register::Of(y)), "u"(X87Register::Of(x))
               : "st(1)", "memory");
  return X87Register::From(r);
}

inline Extended operator-(Extended x, Extended y) {
  long double r;
  asm volatile("fsubrp\n\tfwait"
               : "=t"(r)
               : "0"(X87Register::Of(y)), "u"(X87Register::Of(x))
               : "st(1)", "memory");
  return X87Register::From(r);
}

inline Extended operator*(Extended x, Extended y) {
  long double r;
  asm volatile("fmulp\n\tfwait"
               : "=t"(r)
               : "0"(X87Register::Of(y)), "u"(X87Register::Of(x))
               : "st(1)", "memory");
  return X87Register::From(r);
}

inline Extended operator/(Extended x, Extended y) {
  long double r;
  asm volatile("fdivrp\n\tfwait"
               : "=t"(r)
               : "0"(X87Register::Of(y)), "u"(X87Register::Of(x))
               : "st(1)", "memory");
  return X87Register::From(r);
}

inline Extended operator-(Extended x) {
  long double r;
  asm volatile("fchs" : "=t"(r) : "0"(X87Register::Of(x)) : "memory");
  return X87Register::From(r);
}

inline Extended SquareRoot(Extended x) {
  long double r;
  asm volatile("fsqrt\n\tfwait" : "=t"(r) : "0"(X87Register::Of(x)) : "memory");
  return X87Register::From(r);
}

inline Extended RoundToInteger(Extended x) {
  long double r;
  asm volatile("frndint\n\tfwait" : "=t"(r) : "0"(X87Register::Of(x)) : "memory");
  return X87Register::From(r);
}

inline Extended Widen(double x) {
  long double r;
  asm volatile("fldl %1\n\tfwait" : "=t"(r) : "m"(x) : "memory");
  return X87Register::From(r);
}

inline Extended FromInteger(std::int64_t n) {
  long double r;
  asm volatile("fildll %1" : "=t"(r) : "m"(n) : "memory");
  return X87Register::From(r);
}

// The products form one long chain: a loop of FMULs in an asm statement
// without the other operations' barrier, bound in place only by the value it
// multiplies, which stays on the register stack between them. Each product's
// fault is raised by the next FMUL, the last one's by the volatile FWAIT
// after the loop.
inline Extended MultiplyByTenRepeatedly(Extended x, std::size_t count) {
  if (count == 0) return x;
  static constexpr float kTen = 10.0F;
  long double value = X87Register::Of(x);
  asm("1:\n\t"
      "fmuls %2\n\t"
      "dec %1\n\t"
      "jnz 1b"
      : "+t"(value), "+r"(count)
      : "m"(kTen)
      : "cc");
  asm volatile("fwait" : "+t"(value) : : "memory");
  return X87Register::From(value);
}

inline double RoundToDouble(Extended x) {
  double r;
  asm volatile("fstpl %0\n\tfwait" : "=m"(r) : "t"(X87Register::Of(x)) : "st", "memory");
  return r;
}

inline bool operator<(Extended x, Extended y) {
  bool below;
  asm volatile("fcomi %%st(1), %%st\n\tfwait\n\tsetb %0"
               : "=q"(below)
               : "t"(X87Register::Of(x)), "u"(X87Register::Of(y))
               : "cc", "memory");
  return below;
}

}  // namespace kvadrat
