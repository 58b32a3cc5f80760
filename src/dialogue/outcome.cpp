#include "dialogue/outcome.h"

#include "arithmetic/extended.h"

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

}  // namespace kvadrat
