#include "platform/process.h"

#include <windows.h>

namespace kvadrat::platform {

namespace {

// The status code of a failure that no handler took, as the platform's
// filter sees it: an application's own code (bit 29), never a system one.
constexpr DWORD kEscapedFailure = 0xE06B7661;

LONG WINAPI ProgramShowsFailure(EXCEPTION_POINTERS*) {
  return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

// UnhandledExceptionFilter decides as it would for a structured exception that
// no frame handled. With a debugger attached it declines
// (EXCEPTION_CONTINUE_SEARCH), and the failure is raised once more with no
// handler left to take it, which hands it to the debugger. Otherwise it asks
// the process's top-level filter, which for the time of the call is one that
// lets the program show the failure: the system's own course (an error
// report, or wine's debugger) does not start, and nothing but the program's
// text reaches standard error.
void FilterEscapedFailure(std::uintptr_t location) {
  EXCEPTION_RECORD record{};
  record.ExceptionCode = kEscapedFailure;
  record.ExceptionFlags = EXCEPTION_NONCONTINUABLE;
  record.ExceptionAddress = reinterpret_cast<PVOID>(location);
  CONTEXT context{};
  RtlCaptureContext(&context);
  EXCEPTION_POINTERS pointers{&record, &context};
  const LPTOP_LEVEL_EXCEPTION_FILTER previous = SetUnhandledExceptionFilter(ProgramShowsFailure);
  const LONG decision = UnhandledExceptionFilter(&pointers);
  SetUnhandledExceptionFilter(previous);
  if (decision != EXCEPTION_CONTINUE_SEARCH) return;
  RaiseException(kEscapedFailure, EXCEPTION_NONCONTINUABLE, 0, nullptr);
  ExitProcess(kEscapedFailure);
}

// Windows closes a console once the last process attached to it has ended.
// One asked for a single process's id reports how many are attached. Only
// when standard input reads that console can the user answer on it.
bool ConsoleClosesWithProgram() {
  DWORD process = 0;
  if (GetConsoleProcessList(&process, 1) != 1) return false;
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void EndProcess(int status) {
  ExitProcess(static_cast<UINT>(status));
}

}  // namespace kvadrat::platform
