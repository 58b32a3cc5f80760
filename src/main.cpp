#include "dialogue/dialogue.h"
#include "dialogue/end_program.h"

int main() {
  kvadrat::StartProgram();
  kvadrat::RunDialogue();
}
