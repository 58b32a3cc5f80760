// The program's whole dialogue with the user: the prompt, the three
// coefficients, the answer, the pause, and the single failure handler.
#pragma once

namespace kvadrat {

// Runs the dialogue and ends the process (exit status 0). A failure that
// escapes the failure handler leaves this function.
[[noreturn]] void RunDialogue();

// The dialogue and its failure handler without the end of the program.
void Converse();

// Runs steps under the dialogue's failure handler: a failure raised in them,
// hardware faults included, becomes the report line on standard output. A
// failure raised while reporting leaves this function.
void HandleFailures(void (*steps)());

}  // namespace kvadrat
