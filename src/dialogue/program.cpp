#include "dialogue/program.h"

#include "arithmetic/extended.h"
#include "dialogue/unhandled_failure.h"
#include "failures/fault_failures.h"
#include "failures/in_out_error.h"
#include "failures/out_of_memory.h"
#include "platform/code_address.h"
#include "platform/faults.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "streams/in_out.h"
#include "streams/input.h"
#include "streams/output.h"

namespace kvadrat {

namespace {

void StartProgram() {
  ResetArithmetic();
  platform::RecordProgramFileName();
  platform::PrepareStandardStreams();
  InstallOutOfMemoryFailure();
  platform::InstallFaultHandlers();
  InstallUnhandledFailureDisplay();
}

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

void RunProgram(void (*body)()) {
  StartProgram();
  try {
    // A fault outside the dialogue's own guards escapes like any other
    // failure.
    RunWithFaultsAsFailures(body);
  } catch (const Exception& failure) {
    ReportUnhandledFailure(failure);
  } catch (...) {
    ReportUnhandledForeignFailure();
  }
  // body ends the program itself.
  EndProgram(0);
}

void EndProgram(int status) {
  // 1. Remove the failure machinery; nothing below raises.
  RemoveUnhandledFailureDisplay();
  platform::RemoveFaultHandlers();
  RemoveOutOfMemoryFailure();
  // 2. Close standard input (what was read and not consumed is handed back;
  //    the descriptor stays open), then standard output, whose buffer goes
  //    out in one write.
  CloseInput();
  if (const std::int32_t code = CloseOutputAndCheck(); code != 0) {
    // 3. Output that never arrived is not passed over in silence: the failure
    //    is shown as an escaped I/O failure would be.
    EInOutError failure(code);
    failure.SetLocation(platform::CodeAddressHere());
    ShowEscapedFailure(failure);
    status = 1;
  }
  // 4. End the process; its memory goes with it.
  platform::EndProcess(status);
}

}  // namespace kvadrat
