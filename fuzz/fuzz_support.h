// What the fuzz targets share: the program's fault handling set up beside the
// fuzzer's own, a guarded call that names the failure it raised, and the way a
// target reports a finding.
#pragma once

#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "arithmetic/extended.h"
#include "failures/fault_failures.h"
#include "platform/faults.h"

namespace kvadrat::fuzz {

// The program's handlers take SIGFPE, which turns an x87 fault into a failure
// object. SIGSEGV, SIGBUS and SIGILL go back to the handlers in place before,
// the sanitizer's, so that a memory fault is reported with its stack and its
// input saved. Installed at the first input, when libFuzzer's handlers are in
// place, so that the order of their set-up does not matter.
inline void InstallFaultHandlersOnce() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  constexpr int kReported[] = {SIGSEGV, SIGBUS, SIGILL};
  struct sigaction before[3];
  for (int i = 0; i < 3; ++i) sigaction(kReported[i], nullptr, &before[i]);
  platform::InstallFaultHandlers();
  for (int i = 0; i < 3; ++i) sigaction(kReported[i], &before[i], nullptr);
}

// Runs body under the fault guard on a freshly reset unit; returns the class
// name of the failure raised, empty when there was none. The body keeps the
// guard's rules (platform::RunGuarded).
inline std::string_view FailureOf(void (*body)()) {
  InstallFaultHandlersOnce();
  ResetArithmetic();
  try {
    RunWithFaultsAsFailures(body);
  } catch (const Exception& failure) {
    return failure.ClassName();
  }
  return {};
}

// Ends the run as a finding; libFuzzer saves the input that led here.
[[noreturn]] inline void Finding(const char* what) {
  std::fprintf(stderr, "fuzz finding: %s\n", what);
  std::abort();
}

inline void Require(bool holds, const char* what) {
  if (!holds) Finding(what);
}

}  // namespace kvadrat::fuzz
