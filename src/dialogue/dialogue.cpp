#include "dialogue/dialogue.h"

#include "arithmetic/extended.h"
#include "dialogue/coefficient_reader.h"
#include "dialogue/outcome.h"
#include "failures/fault_failures.h"
#include "platform/process.h"
#include "solver/equation_cases.h"
#include "streams/in_out.h"
#include "streams/input.h"
#include "streams/output.h"

namespace kvadrat {

namespace {

// The coefficients; each is stored right after its own read, before the next
// read begins, so a store that faults leaves the later ones unread.
double a;
double b;
double c;

void Prompt() {
  WriteText("Zadejte a,b,c:");
  FlushOutput();
  CheckInOut();
}

void ReadCoefficients() {
  a = RoundToDouble(ReadCoefficient());
  b = RoundToDouble(ReadCoefficient());
  c = RoundToDouble(ReadCoefficient());
  SkipLine();
  CheckInOut();  // one check covers the three reads
}

void Solve() {
  TellAnswer(a, b, c, !IsZero(a) ? SolveQuadratic(a, b, c) : SolveLinear(b, c));
}

void Pause() {
  SkipLine();
  CheckInOut();
}

// A guarded body is a plain function without arguments (a fault may leave it
// by a jump, past any object that would carry them), so the failure being
// reported reaches ReportFailure through here.
const Exception* failure_to_report = nullptr;

// The report line: class name, ": ", message, line end. A failure to write it,
// or a code still pending from before, is raised by the check and escapes.
void ReportFailure() {
  const Exception& failure = *failure_to_report;
  WriteText(failure.ClassName());
  WriteText(": ");
  WriteText(failure.Message());
  WriteLineEnd();
  // Told before the check: a code it raises escapes after the line.
  TellFailureShown(platform::FailureWay::kReported, failure);
  CheckInOut();
}

}  // namespace

void AskAndAnswer() {
  Prompt();
  ReadCoefficients();
  Solve();
  Pause();
}

void ReportFailuresOf(void (*steps)()) {
  try {
    RunWithFaultsAsFailures(steps);
  } catch (const Exception& failure) {
    // The report runs under a guard of its own, so that a fault while
    // reporting is raised from here, by unwinding, rather than jumping out of
    // this handler.
    failure_to_report = &failure;
    RunWithFaultsAsFailures(ReportFailure);
    PauseBeforeTheConsoleCloses();
  }
}

void PauseBeforeTheConsoleCloses() {
  if (!platform::ConsoleClosesWithProgram()) return;
  if (WithinLine()) SkipLine();
  SkipLine();
}

void RunDialogue() {
  ReportFailuresOf(AskAndAnswer);
}

}  // namespace kvadrat
