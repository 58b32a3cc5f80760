// A failure whose report itself faults: its class name can only be had by
// an overflowing multiplication.
#include "probe.h"
#include "solver/extended.h"
#include "solver/failure.h"

namespace kvadrat::probe {
namespace {

class FaultyNameFailure : public Exception {
 public:
  using Exception::Exception;
  std::string_view ClassName() const override {
    const Extended huge = ScaleByPowerOfTen(FromInteger(1), 4000);
    return IsZero(huge * huge) ? "never" : "unreachable";
  }
  [[noreturn]] void Raise() const override { throw *this; }
};

void RaiseFailureWhoseReportFaults() { FaultyNameFailure("report me").Raise(); }

const Body kBodies[] = {{"fault-while-reporting", RaiseFailureWhoseReportFaults}};
const Registration kRegistration(kBodies, 1);

}  // namespace
}  // namespace kvadrat::probe
