// A failure whose report itself faults: its class name can only be had by
// an overflowing multiplication.
#include "arithmetic/extended.h"
#include "decimal/scale_by_power_of_ten.h"
#include "failures/exception.h"
#include "probe.h"

namespace kvadrat::probe {
namespace {

class FaultyNameFailure : public Exception {
 public:
  using Exception::Exception;
  std::string_view ClassName() const override {
    const Extended huge = ScaleByPowerOfTen(FromInteger(1), 4000);
    return IsZero(huge * huge) ? "never" : "unreachable";
  }
};

void RaiseFailureWhoseReportFaults() {
  throw FaultyNameFailure("report me");
}

const Body kBodies[] = {{"fault-while-reporting", RaiseFailureWhoseReportFaults}};
const Registration kRegistration(kBodies, 1);

}  // namespace
}  // namespace kvadrat::probe
