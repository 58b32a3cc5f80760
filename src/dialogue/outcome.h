// The dialogue's outcome told to the platform (platform/outcome.h), where it
// watches; elsewhere nothing is prepared for it. The small calls are inline:
// every function of the program's own adds to what the first failure raised
// costs (the unwinder sorts the table of every function's frame then).
#pragma once

#include <cstdint>
#include <string_view>

#include "failures/exception.h"
#include "failures/in_out_error.h"
#include "platform/outcome.h"
#include "solver/equation_cases.h"

namespace kvadrat {

// The answer written from solution for the coefficients a, b, c: its values
// rounded to doubles by the program's arithmetic, a value beyond every
// double marked as such (rounding it would fault).
void TellAnswer(double a, double b, double c, const Solution& solution);

// The I/O code of an EInOutError, 0 for every other class; by the class
// name, which no other class shares (none derives from EInOutError).
inline std::int32_t InOutCodeOf(const Exception& failure) {
  if (failure.ClassName() != EInOutError::kClassName) return 0;
  return static_cast<const EInOutError&>(failure).Code();
}

// A failure shown, by its class name and its I/O code.
inline void TellFailureShown(platform::FailureWay way, std::string_view class_name,
                             std::int32_t in_out_code) {
  if (platform::OutcomeWatched()) platform::TellFailure(way, class_name, in_out_code);
}

inline void TellFailureShown(platform::FailureWay way, const Exception& failure) {
  if (platform::OutcomeWatched()) {
    platform::TellFailure(way, failure.ClassName(), InOutCodeOf(failure));
  }
}

}  // namespace kvadrat
