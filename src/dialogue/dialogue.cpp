#include "dialogue/dialogue.h"

#include "dialogue/coefficient_reader.h"
#include "dialogue/end_program.h"
#include "solver/equation_cases.h"
#include "solver/extended.h"
#include "solver/fault_failures.h"
#include "solver/in_out.h"
#include "solver/output.h"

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
  if (!IsZero(a)) {
    SolveQuadratic(a, b, c);
  } else {
    SolveLinear(b, c);
  }
}

void Pause() {
  SkipLine();
  CheckInOut();
}

void DialogueSteps() {
  Prompt();
  ReadCoefficients();
  Solve();
  Pause();
}

// The report line: class name, ": ", message, line end. A failure to write it,
// or a code still pending from before, is raised by the check and escapes.
void ReportFailure(const Exception& failure) {
  WriteText(failure.ClassName());
  WriteText(": ");
  WriteText(failure.Message());
  WriteLineEnd();
  CheckInOut();
}

}  // namespace

void HandleFailures(void (*steps)()) {
  try {
    RaiseHardwareFaults(steps);
  } catch (const Exception& failure) {
    ReportFailure(failure);
  }
}

void Converse() { HandleFailures(DialogueSteps); }

void RunDialogue() {
  Converse();
  EndProgram(0);
}

}  // namespace kvadrat
