#include "dialogue/end_program.h"

#include "dialogue/coefficient_reader.h"
#include "dialogue/out_of_memory.h"
#include "dialogue/unhandled_failure.h"
#include "platform/faults.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "solver/extended.h"
#include "solver/in_out.h"
#include "solver/output.h"

namespace kvadrat {

namespace {

// Closes standard output and tells whether its last write-out failed; a code
// pending from before is not that write-out's and is left unreported.
std::int32_t CloseOutputAndCheck() {
  RecordInOutCode(0);
  CloseOutput();
  const std::int32_t code = PendingInOutCode();
  RecordInOutCode(0);
  return code;
}

}  // namespace

void StartProgram() {
  ResetArithmetic();
  platform::PrepareStandardStreams();
  InstallOutOfMemoryFailure();
  platform::InstallFaultHandlers();
  InstallUnhandledFailureDisplay();
}

void EndProgram(int status) {
  // 1. Remove the failure machinery; nothing below raises.
  RemoveUnhandledFailureDisplay();
  platform::RemoveFaultHandlers();
  RemoveOutOfMemoryFailure();
  // 2. Close standard input (the reader forgets its state; the descriptor
  //    stays open), then standard output, whose buffer goes out in one write.
  CloseInput();
  if (const std::int32_t code = CloseOutputAndCheck(); code != 0) {
    // Output that never arrived is not passed over in silence: the failure is
    // shown as an escaped I/O failure would be.
    EInOutError failure(code);
    failure.SetLocation(LocationAfterThisCall());
    ShowEscapedFailure(failure);
    status = 1;
  }
  // 3. and 4. The process's memory goes with it.
  platform::EndProcess(status);
}

}  // namespace kvadrat
