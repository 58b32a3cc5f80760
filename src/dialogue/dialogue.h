// The program's whole dialogue with the user: the prompt, the three
// coefficients, the answer, the pause, and the single failure handler.
#pragma once

namespace kvadrat {

// Runs the dialogue and ends the process (exit status 0). A failure that
// escapes the failure handler leaves this function.
[[noreturn]] void RunDialogue();

// The dialogue and its failure handler without the end of the program.
void Converse();

}  // namespace kvadrat
