// The software backend's operations: the integer arithmetic of
// extended_soft.h on the encoding, with a fault raised from inside the
// operation, before its result exists. Included by extended.h only; nothing
// else uses it.
#pragma once

#include <bit>
#include <cstdint>

#include "arithmetic/extended.h"
#include "arithmetic/extended_soft.h"

namespace kvadrat {

// Resets the arithmetic and delivers the fault to the fault handler, located
// right after this call.
[[noreturn]] void DeliverFault(soft::Fault fault);

namespace soft_backend {

inline soft::Bits BitsOf(Extended x) {
  return {x.SignExponent(), x.Significand()};
}

// Inverse of BitsOf: both fields go back unchanged, so a NaN or a signed zero that the integer
// code returns keeps its exact pattern.
inline Extended Make(soft::Bits bits) {
  return Extended::FromBits(bits.sign_exponent, bits.significand);
}

// Unwraps a result of any value type: a pattern, a double's bits or a bool. DeliverFault does not
// return, so the value is read only when the fault is kNone.
template <typename T>
inline T Checked(soft::Result<T> result) {
  if (result.fault != soft::Fault::kNone) [[unlikely]]
    DeliverFault(result.fault);
  return result.value;
}

}  // namespace soft_backend

// Stores the two fields as given, without normalizing or rejecting a pattern; 1.0 is sign_exponent
// 0x3FFF with significand 0x8000000000000000.
inline constexpr Extended Extended::FromBits(std::uint16_t sign_exponent,
                                             std::uint64_t significand) {
  Extended x;
  x.sign_exponent_ = sign_exponent;
  x.significand_ = significand;
  return x;
}

inline std::uint16_t Extended::SignExponent() const {
  return sign_exponent_;
}

inline std::uint64_t Extended::Significand() const {
  return significand_;
}

inline Extended operator+(Extended x, Extended y) {
  using namespace soft_backend;
  return Make(Checked(soft::Add(BitsOf(x), BitsOf(y))));
}

inline Extended operator-(Extended x, Extended y) {
  using namespace soft_backend;
  return Make(Checked(soft::Subtract(BitsOf(x), BitsOf(y))));
}

inline Extended operator*(Extended x, Extended y) {
  using namespace soft_backend;
  return Make(Checked(soft::Multiply(BitsOf(x), BitsOf(y))));
}

// For 1 / 0 Checked leaves through DeliverFault before Make runs, so the caller never receives a
// quotient.
inline Extended operator/(Extended x, Extended y) {
  using namespace soft_backend;
  return Make(Checked(soft::Divide(BitsOf(x), BitsOf(y))));
}

// Negate returns plain bits rather than a Result, so there is no fault to check.
inline Extended operator-(Extended x) {
  using namespace soft_backend;
  return Make(soft::Negate(BitsOf(x)));
}

inline Extended SquareRoot(Extended x) {
  using namespace soft_backend;
  return Make(Checked(soft::SquareRoot(BitsOf(x))));
}

inline Extended RoundToInteger(Extended x) {
  using namespace soft_backend;
  return Make(Checked(soft::RoundToInteger(BitsOf(x))));
}

// The double crosses as its 64-bit pattern, 1.0 as 0x3FF0000000000000, so no floating-point
// instruction touches it.
inline Extended Widen(double x) {
  using namespace soft_backend;
  return Make(Checked(soft::Widen(std::bit_cast<std::uint64_t>(x))));
}

inline Extended FromInteger(std::int32_t n) {
  using namespace soft_backend;
  return Make(soft::FromInteger(n));
}

inline Extended FromSmallInteger(std::uint64_t n) {
  using namespace soft_backend;
  return Make(soft::FromSmallInteger(n));
}

// Checked yields the double's bit pattern, and the cast reinterprets it without converting the
// number; on a fault no double is formed.
inline double RoundToDouble(Extended x) {
  using namespace soft_backend;
  return std::bit_cast<double>(Checked(soft::RoundToDouble(BitsOf(x))));
}

// Here Checked unwraps a bool, so an operand that cannot be ordered raises its fault instead of
// answering false.
inline bool operator<(Extended x, Extended y) {
  using namespace soft_backend;
  return Checked(soft::Less(BitsOf(x), BitsOf(y)));
}

}  // namespace kvadrat
