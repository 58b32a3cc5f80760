// The software backend's operations: the software unit's integer arithmetic
// on the pattern, a fault delivered from inside the operation, before its
// result exists. Included by extended.h only; nothing else uses it.
#pragma once

#include <bit>
#include <cstdint>

#include "arithmetic/extended.h"
#include "arithmetic/soft_unit.h"

namespace kvadrat {

// Resets the arithmetic and delivers the fault to the fault handler, located
// right after this call.
[[noreturn]] void DeliverFault(ArithmeticFault fault);

// The value of a result of the software unit, or its fault delivered.
template <typename T>
inline T TakeResult(soft_unit::Result<T> result) {
  if (result.fault != ArithmeticFault::kNone) [[unlikely]]
    DeliverFault(result.fault);
  return result.value;
}

inline constexpr Extended Extended::FromBits(ExtendedBits bits) {
  Extended x;
  x.bits_ = bits;
  return x;
}

inline ExtendedBits Extended::Bits() const {
  return bits_;
}

inline Extended operator+(Extended x, Extended y) {
  return Extended::FromBits(TakeResult(soft_unit::Add(x.Bits(), y.Bits())));
}

inline Extended operator-(Extended x, Extended y) {
  return Extended::FromBits(TakeResult(soft_unit::Subtract(x.Bits(), y.Bits())));
}

inline Extended operator*(Extended x, Extended y) {
  return Extended::FromBits(TakeResult(soft_unit::Multiply(x.Bits(), y.Bits())));
}

inline Extended operator/(Extended x, Extended y) {
  return Extended::FromBits(TakeResult(soft_unit::Divide(x.Bits(), y.Bits())));
}

inline Extended operator-(Extended x) {
  return Extended::FromBits(soft_unit::Negate(x.Bits()));
}

inline Extended SquareRoot(Extended x) {
  return Extended::FromBits(TakeResult(soft_unit::SquareRoot(x.Bits())));
}

inline Extended RoundToInteger(Extended x) {
  return Extended::FromBits(TakeResult(soft_unit::RoundToInteger(x.Bits())));
}

inline Extended Widen(double x) {
  return Extended::FromBits(TakeResult(soft_unit::Widen(std::bit_cast<std::uint64_t>(x))));
}

inline Extended FromInteger(std::int64_t n) {
  return Extended::FromBits(soft_unit::FromInteger(n));
}

inline double RoundToDouble(Extended x) {
  return std::bit_cast<double>(TakeResult(soft_unit::RoundToDouble(x.Bits())));
}

inline bool operator<(Extended x, Extended y) {
  return TakeResult(soft_unit::Less(x.Bits(), y.Bits()));
}

}  // namespace kvadrat
