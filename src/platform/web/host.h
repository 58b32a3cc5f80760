// The calls this layer makes into its host, the JavaScript around the
// WebAssembly module (web_host.js): Node.js with the process's own standard
// streams, or a page whose terminal is the program's console. Nothing else
// in the program calls them.
#pragma once

#include <cstddef>
#include <cstdint>

// The answers of the calls below, and the traps that end a guarded body.
// The host takes these numbers from here (web_link.cmake makes its table
// kvadratHost of them), so each is written once.
enum HostFailure : int { kHostFailed = -1 };
enum HostInput : int { kHostNoInput = 0, kHostInputOpen = 1 };
enum HostOutputKind : int { kHostNoOutput = -1, kHostOtherDevice = 0, kHostConsole = 1 };
enum HostWrite : int { kHostWritten = 0, kHostWroteNothing = 1 };
// The coefficients a, b, c and the answer's two values, in that order; the
// answer's kinds and the failures' ways, as platform/outcome.h numbers them.
enum HostAnswer : int { kHostAnswerValues = 5 };
enum HostAnswerKind : int {
  kHostTwoRealRoots = 0,
  kHostDoubleRoot = 1,
  kHostComplexRoots = 2,
  kHostLinearRoot = 3,
  kHostEveryX = 4,
  kHostNoX = 5,
};
enum HostFailureWay : int { kHostReported = 0, kHostEscaped = 1 };
enum HostTrap : int {
  kHostNoTrap = 0,
  kHostIntegerDivideByZeroTrap = 1,
  kHostIntegerOverflowTrap = 2,
  kHostFloatUnrepresentableTrap = 3,
  kHostMemoryOutOfBoundsTrap = 4,
  kHostBadIndirectCallTrap = 5,
  kHostStackExhaustedTrap = 6,
  kHostOtherTrap = 7,
};

extern "C" {

// Standard input: kHostInputOpen when it can be read, kHostNoInput when the
// process has none.
int kvadrat_host_open_input();
// One read of at most capacity bytes into buffer: the count (0 at the end),
// or kHostFailed with the error's number in *error_number and the host's own
// number for it in *host_number. Waits for data like a blocking read.
int kvadrat_host_read_input(char* buffer, std::size_t capacity, int* error_number,
                            int* host_number);
// The end of the reading: leaves the last unconsumed bytes read (of any
// count, 0 included) for whoever reads standard input next, where it can.
void kvadrat_host_give_back_input(std::size_t unconsumed);

// Standard output's device kind (HostOutputKind): a character device is the
// console.
int kvadrat_host_output_kind();
// Writes all bytes to descriptor 1 or 2, waiting for room: kHostWritten;
// kHostWroteNothing when a write took no bytes of a non-zero count and
// reported no error (kept on, it would never end); or kHostFailed with the
// error's numbers as for a read.
int kvadrat_host_write(int descriptor, const char* bytes, std::size_t count, int* error_number,
                       int* host_number);

// Runs body; kHostNoTrap when it returned, otherwise the trap that ended it
// (see faults.cpp), with the location of the function that trapped: where its
// code begins in the module (code_location.js).
int kvadrat_host_run_guarded(void (*body)(), std::uintptr_t* instruction);

// The module's name: its file name without the suffix, at most capacity
// bytes; returns the length.
std::size_t kvadrat_host_module_name(char* buffer, std::size_t capacity);
// The module's size in bytes: every code location lies below it.
std::size_t kvadrat_host_module_size();

// Whether the host is told the dialogue's outcome (a page that asks for it):
// non-zero if so.
int kvadrat_host_outcome_watched();
// The answer (platform/outcome.h): its kind, kHostAnswerValues doubles, and
// which of the two answer values fit a double (bit 0 the first, bit 1 the
// second).
void kvadrat_host_tell_answer(int kind, const double* values, int fits);
// A failure shown (way as FailureWay): the class name's UTF-8 bytes and the
// I/O code, 0 for other classes.
void kvadrat_host_tell_failure(int way, const char* class_name, std::size_t length,
                               int in_out_code);

// Ends the run with the exit status.
[[noreturn]] void kvadrat_host_end(int status);
}
