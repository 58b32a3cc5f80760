// A body that raises an object of a class not derived from Exception; the
// dialogue's handler does not take it, so it escapes.
#include "probe.h"

namespace kvadrat::probe {

struct ForeignFailure {};

namespace {

void RaiseForeignFailure() {
  throw ForeignFailure{};
}

const Body kBodies[] = {{"raise-foreign-failure", RaiseForeignFailure}};
const Registration kRegistration(kBodies, 1);

}  // namespace
}  // namespace kvadrat::probe
