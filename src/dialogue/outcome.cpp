#include "dialogue/outcome.h"

#include "arithmetic/extended.h"
#include "failures/in_out_error.h"

namespace kvadrat {

namespace {

platform::AnswerValue AnswerValueOf(Extended value) {
  if (!FitsDouble(value)) return {false, 0.0};
  return {true, RoundToDouble(value)};
}

}  // namespace

void TellAnswer(double a, double b, double c, const Solution& solution) {
  if (!platform::OutcomeWatched()) return;
  platform::Answer answer;
  answer.kind = solution.kind;
  answer.a = a;
  answer.b = b;
  answer.c = c;
  answer.values[0] = AnswerValueOf(solution.values[0]);
  answer.values[1] = AnswerValueOf(solution.values[1]);
  platform::TellAnswer(answer);
}

void TellFailureShown(platform::FailureWay way, std::string_view class_name,
                      std::int32_t in_out_code) {
  if (platform::OutcomeWatched()) platform::TellFailure(way, class_name, in_out_code);
}

void TellFailureShown(platform::FailureWay way, const Exception& failure) {
  if (!platform::OutcomeWatched()) return;
  const auto* in_out = dynamic_cast<const EInOutError*>(&failure);
  platform::TellFailure(way, failure.ClassName(), in_out != nullptr ? in_out->Code() : 0);
}

}  // namespace kvadrat
