// The program's whole dialogue with the user: the prompt, the three
// coefficients, the answer, the pause, and the single failure handler.
#pragma once

namespace kvadrat {

// The dialogue's steps: the prompt, the coefficients, the answer and the
// pause. A failure leaves it.
void AskAndAnswer();

// Runs steps under the dialogue's failure handler: a failure raised in them,
// faults included, becomes the report line on standard output, followed by
// PauseBeforeTheConsoleCloses. A failure raised while reporting, faults
// included, leaves this function.
void ReportFailuresOf(void (*steps)());

// The pause after a report line or an escaped failure, where the console
// closes with the program and would take them along unread: the rest of the
// line being read, typed before them, is skipped, then one more line is read
// as by the pause after an answer. Elsewhere it does nothing. Nothing here
// raises, and a failed read is left unreported.
void PauseBeforeTheConsoleCloses();

// The dialogue under its handler. A failure that escapes the handler leaves
// this function; RunProgram ends the program either way.
void RunDialogue();

}  // namespace kvadrat
