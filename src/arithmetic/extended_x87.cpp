// The x87 backend's state and pattern: the unit's control word, and the
// 80-bit register format laid out in memory as the 10 bytes of a long double.
#include <cstring>

#include "arithmetic/extended.h"

namespace kvadrat {

void ResetArithmetic() {
  std::uint16_t control = kStartupControlWord;
  asm volatile("fninit\n\tfldcw %0" : : "m"(control) : "memory");
}

// The unit's faults trap and arrive as hardware faults: nothing is delivered
// through a handler.
ArithmeticFaultHandler SetArithmeticFaultHandler(ArithmeticFaultHandler) {
  return nullptr;
}

std::uint16_t CurrentControlWord() {
  std::uint16_t control;
  asm volatile("fnstcw %0" : "=m"(control) : : "memory");
  return control;
}

ExtendedBits Extended::Bits() const {
  X87MemoryImage image;
  std::memcpy(&image, &value_, 10);
  return image.Bits();
}

}  // namespace kvadrat
