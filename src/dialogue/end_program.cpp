#include "dialogue/end_program.h"

#include <unistd.h>

#include "platform/faults.h"
#include "platform/standard_streams.h"
#include "solver/extended.h"
#include "solver/output.h"

namespace kvadrat {

void StartProgram() {
  ResetArithmetic();
  platform::PrepareStandardStreams();
  platform::InstallFaultHandlers();
}

void EndProgram(int status) {
  platform::RemoveFaultHandlers();
  CloseOutput();
  _exit(status);
}

}  // namespace kvadrat
