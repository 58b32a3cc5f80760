#include "dialogue/dialogue.h"
#include "dialogue/end_program.h"
#include "dialogue/unhandled_failure.h"
#include "solver/failure.h"
#include "solver/fault_failures.h"

int main() {
  kvadrat::StartProgram();
  try {
    // A hardware fault that arises outside the dialogue's own guard, while a
    // failure is being reported, escapes like any other failure.
    kvadrat::RaiseHardwareFaults(kvadrat::RunDialogue);
  } catch (const kvadrat::Exception& failure) {
    kvadrat::ReportUnhandledFailure(failure);
  } catch (...) {
    kvadrat::ReportUnhandledForeignFailure();
  }
}
