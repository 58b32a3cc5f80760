// The dialogue's outcome told to the platform (platform/outcome.h), where it
// watches; elsewhere nothing is prepared for it.
#pragma once

#include <cstdint>
#include <string_view>

#include "failures/exception.h"
#include "platform/outcome.h"
#include "solver/equation_cases.h"

namespace kvadrat {

// The answer written from solution for the coefficients a, b, c: its values
// rounded to doubles by the program's arithmetic, a value beyond every
// double marked as such (rounding it would fault).
void TellAnswer(double a, double b, double c, const Solution& solution);

// A failure shown, by its class name and its I/O code (0 for every class but
// EInOutError).
void TellFailureShown(platform::FailureWay way, std::string_view class_name,
                      std::int32_t in_out_code);
void TellFailureShown(platform::FailureWay way, const Exception& failure);

}  // namespace kvadrat
