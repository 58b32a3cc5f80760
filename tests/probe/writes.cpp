// Bodies that only write, for the probe's own sanity.
#include "probe.h"
#include "streams/in_out.h"
#include "streams/output.h"

namespace kvadrat::probe {
namespace {

void WriteOneLine() {
  WriteText("probe");
  WriteLineEnd();
  CheckInOut();
}

const Body kBodies[] = {{"write-one-line", WriteOneLine}};
const Registration kRegistration(kBodies, 1);

}  // namespace
}  // namespace kvadrat::probe
