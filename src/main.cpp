#include "dialogue/dialogue.h"
#include "dialogue/end_program.h"
#include "dialogue/unhandled_failure.h"
#include "solver/failure.h"

int main() {
  kvadrat::StartProgram();
  try {
    kvadrat::RunDialogue();
  } catch (const kvadrat::Exception& failure) {
    kvadrat::ReportUnhandledFailure(failure);
  } catch (...) {
    kvadrat::ReportUnhandledForeignFailure();
  }
}
