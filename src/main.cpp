/*
 * Hands the dialogue to RunProgram; if that returns, the exit status is 0.
 */
#include "dialogue/dialogue.h"
#include "dialogue/program.h"

int main() {
  kvadrat::RunProgram(kvadrat::RunDialogue);
}
