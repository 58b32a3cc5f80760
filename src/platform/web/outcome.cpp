#include "platform/outcome.h"

#include "platform/web/host.h"

namespace kvadrat::platform {

static_assert(static_cast<int>(AnswerKind::kTwoRealRoots) == kHostTwoRealRoots &&
              static_cast<int>(AnswerKind::kDoubleRoot) == kHostDoubleRoot &&
              static_cast<int>(AnswerKind::kComplexRoots) == kHostComplexRoots &&
              static_cast<int>(AnswerKind::kLinearRoot) == kHostLinearRoot &&
              static_cast<int>(AnswerKind::kEveryX) == kHostEveryX &&
              static_cast<int>(AnswerKind::kNoX) == kHostNoX);
static_assert(static_cast<int>(FailureWay::kReported) == kHostReported &&
              static_cast<int>(FailureWay::kEscaped) == kHostEscaped);

// A page watches; Node.js does not.
bool OutcomeWatched() {
  return kvadrat_host_outcome_watched() != 0;
}

void TellAnswer(const Answer& answer) {
  const double values[kHostAnswerValues] = {answer.a, answer.b, answer.c, answer.values[0].value,
                                            answer.values[1].value};
  const int fits = (answer.values[0].fits ? 1 : 0) | (answer.values[1].fits ? 2 : 0);
  kvadrat_host_tell_answer(static_cast<int>(answer.kind), values, fits);
}

void TellFailure(FailureWay way, std::string_view class_name, std::int32_t in_out_code) {
  kvadrat_host_tell_failure(static_cast<int>(way), class_name.data(), class_name.size(),
                            in_out_code);
}

}  // namespace kvadrat::platform
