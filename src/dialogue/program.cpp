#include "dialogue/program.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "arithmetic/extended.h"
#include "compiler/code_address.h"
#include "dialogue/dialogue.h"
#include "dialogue/outcome.h"
#include "failures/escape_text.h"
#include "failures/fault_failures.h"
#include "failures/in_out_error.h"
#include "failures/out_of_memory.h"
#include "platform/faults.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "streams/in_out.h"
#include "streams/input.h"
#include "streams/output.h"

namespace kvadrat {

namespace {

[[noreturn]] void ReportUnhandledForeignFailure();

// --- Start-up ----------------------------------------------------------------

std::terminate_handler previous_terminate_handler = nullptr;

// Called by the runtime for a failure that meets no handler, or that leaves a
// function that must not raise.
[[noreturn]] void OnTerminate() {
  if (std::current_exception() == nullptr) {
    // Ended for some other reason: nothing to show.
    previous_terminate_handler();
    std::abort();
  }
  try {
    throw;
  } catch (const Exception& failure) {
    ReportUnhandledFailure(failure);
  } catch (...) {
    ReportUnhandledForeignFailure();
  }
}

void StartProgram() {
  ResetArithmetic();
  platform::RecordProgramFileName();
  platform::PrepareStandardStreams();
  InstallOutOfMemoryFailure();
  platform::InstallFaultHandlers();
  previous_terminate_handler = std::set_terminate(OnTerminate);
}

// --- The escape path ---------------------------------------------------------

constexpr std::uintptr_t kUnknownLocation = 0;

// The failure as shown; one without a location of its own is shown where it
// reached the outermost level.
EscapedFailure EscapedFailureOf(const Exception& failure, std::uintptr_t reached_at) {
  const std::uintptr_t location = failure.Location();
  return {failure.ClassName(), failure.Message(),
          location != kUnknownLocation ? location : reached_at};
}

// in_out_code is the failure's I/O code, 0 for a class other than
// EInOutError.
[[noreturn]] void Escape(const EscapedFailure& failure, std::int32_t in_out_code) {
  // The escaping failure has left the dialogue's handler; nothing that
  // unwinding ran on the way wrote anything.
  // 1. The platform's filter for escaped failures is asked first; when it
  //    takes the failure over, nothing below runs.
  platform::FilterEscapedFailure(failure.location);
  // 2. Write out what standard output still buffers, whatever the device,
  //    then raise a pending code as a check would. That failure takes the
  //    escaping one's place; the failed write-out has emptied the buffer, so
  //    the second pass cannot fail here again.
  WriteOutBufferedOutput();
  try {
    CheckInOut();
  } catch (const EInOutError& replacement) {
    Escape(EscapedFailureOf(replacement, kUnknownLocation), replacement.Code());
  }
  // 3. Show the failure on standard error.
  ShowEscapedFailure(failure);
  TellFailureShown(platform::FailureWay::kEscaped, failure.class_name, in_out_code);
  // 4. On a console that closes with the program, wait for Enter first.
  PauseBeforeTheConsoleCloses();
  // 5. End with exit status 1.
  EndProgram(1);
}

// The name of the type of the object being handled, readable where the
// runtime can make it so.
std::string_view ForeignClassName(char (&buffer)[256]) {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "";
  int status = -1;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  const char* name = status == 0 && readable != nullptr ? readable : type->name();
  const std::size_t length = std::min(std::strlen(name), sizeof buffer);
  std::memcpy(buffer, name, length);
  std::free(readable);
  return {buffer, length};
}

// The escape path for the object being handled when it is not an Exception:
// the class name is that of its type, and the message is empty.
__attribute__((noinline)) void ReportUnhandledForeignFailure() {
  char name[256];
  Escape({ForeignClassName(name), "", KVADRAT_RETURN_ADDRESS()}, 0);
}

// --- The end -----------------------------------------------------------------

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
  EndProgram(0);
}

__attribute__((noinline)) void ReportUnhandledFailure(const Exception& failure) {
  Escape(EscapedFailureOf(failure, KVADRAT_RETURN_ADDRESS()), InOutCodeOf(failure));
}

void EndProgram(int status) {
  // 1. Remove the failure machinery; nothing below raises.
  if (previous_terminate_handler != nullptr) {
    std::set_terminate(previous_terminate_handler);
    previous_terminate_handler = nullptr;
  }
  platform::RemoveFaultHandlers();
  RemoveOutOfMemoryFailure();
  // 2. Close standard input (what was read and not consumed is handed back;
  //    the descriptor stays open), then standard output, whose buffer goes
  //    out in one write.
  CloseInput();
  if (const std::int32_t code = CloseOutputAndCheck(); code != 0) {
    // 3. Output that never arrived is not passed over in silence: the failure
    //    is shown as an escaped I/O failure would be.
    const EInOutError failure(code);
    ShowEscapedFailure(EscapedFailureOf(failure, CodeAddressHere()));
    TellFailureShown(platform::FailureWay::kEscaped, failure.ClassName(), code);
    status = 1;
  }
  // 4. End the process; its memory goes with it.
  platform::EndProcess(status);
}

}  // namespace kvadrat
