// A failure raised at a location that the body shows first: where code
// addresses are offsets in the module (WebAssembly's), the escape text must
// show that very number.
#include <cstdint>

#include "compiler/code_address.h"
#include "failures/bounded_text.h"
#include "failures/exception.h"
#include "probe.h"
#include "streams/output.h"

namespace kvadrat::probe {
namespace {

// Inside a function that must not raise, so that the failure escapes with
// the location it was raised at; the line goes out with the escape.
void RaiseAtAShownLocation() noexcept {
  const std::uintptr_t here = CodeAddressHere();
  BoundedText<2 * sizeof here> digits;
  digits.Hexadecimal(here, 8);
  WriteText(digits.View());
  WriteLineEnd();
  RaiseAt(Exception("raised here"), here);
}

const Body kBodies[] = {{"raise-at-a-shown-location", RaiseAtAShownLocation}};
const Registration kRegistration(kBodies, 1);

}  // namespace
}  // namespace kvadrat::probe
