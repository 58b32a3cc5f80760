// What the dialogue came to, told to the platform as it happens: the answer
// it wrote, with the values it wrote them from, or the failure it reported,
// or the one that escaped. A platform that shows the program beside
// something else of its own (a page around its console) passes them on; the
// others take no notice, and the program asks first, so that it prepares
// nothing for them.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvadrat::platform {

// The answers the dialogue writes, one kind for each form of its lines.
enum class AnswerKind : int {
  kTwoRealRoots = 0,  // x1 = ..., x2 = ...
  kDoubleRoot = 1,    // x = ...
  kComplexRoots = 2,  // x1 = re + i im, x2 = re - i im
  kLinearRoot = 3,    // the root of b*x + c = 0 alone
  kEveryX = 4,        // kazde x
  kNoX = 5,           // zadne x
};

// A value of the answer rounded to a double by the program's arithmetic;
// fits is false where the value lies beyond every double, and value is then
// 0.
struct AnswerValue {
  bool fits = true;
  double value = 0.0;
};

// The coefficients as the dialogue stored them, and the values its lines
// show: the two real roots in the order written, the one root, or the
// complex pair's real and imaginary part; a kind with fewer leaves the rest
// at 0.
struct Answer {
  AnswerKind kind = AnswerKind::kEveryX;
  double a = 0.0;
  double b = 0.0;
  double c = 0.0;
  AnswerValue values[2];
};

enum class FailureWay : int {
  kReported = 0,  // as the report line on standard output
  kEscaped = 1,   // past the handler, on standard error
};

// Whether anyone is told the outcome; when not, the calls below need not be
// made.
bool OutcomeWatched();

// The answer, once its lines are written.
void TellAnswer(const Answer& answer);

// A failure, once its report line is written (the check after it may still
// raise a failure that escapes) or once it has been shown on standard error:
// its class name, and for an I/O failure its code (0 for every other class).
void TellFailure(FailureWay way, std::string_view class_name, std::int32_t in_out_code);

}  // namespace kvadrat::platform
