// The calls this layer makes into its host, the JavaScript around the
// WebAssembly module (web_host.js): Node.js with the process's own standard
// streams, or a page whose terminal is the program's console. Nothing else
// in the program calls them.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

// Standard input: 1 when it can be read, 0 when the process has none.
int kvadrat_host_open_input();
// One read of at most capacity bytes into buffer: the count (0 at the end),
// or -1 with the error's number in *error_number and the host's own number
// for it in *host_number. Waits for data like a blocking read.
int kvadrat_host_read_input(char* buffer, std::size_t capacity, int* error_number,
                            int* host_number);
// The end of the reading: leaves the last unconsumed bytes read (of any
// count, 0 included) for whoever reads standard input next, where it can.
void kvadrat_host_give_back_input(std::size_t unconsumed);

// Standard output's device kind: 1 a character device (the console), 0
// anything else, -1 none.
int kvadrat_host_output_kind();
// Writes all bytes to descriptor 1 or 2, waiting for room: 0; 1 when a write
// took no bytes of a non-zero count and reported no error (kept on, it would
// never end); or -1 with the error's numbers as for a read.
int kvadrat_host_write(int descriptor, const char* bytes, std::size_t count, int* error_number,
                       int* host_number);

// Runs body; 0 when it returned, otherwise the trap that ended it (see
// faults.cpp), with the trapping instruction's offset in the module.
int kvadrat_host_run_guarded(void (*body)(), std::uintptr_t* instruction);

// The module's name: its file name without the suffix, at most capacity
// bytes; returns the length.
std::size_t kvadrat_host_module_name(char* buffer, std::size_t capacity);
// The module's size in bytes: every code location lies below it.
std::size_t kvadrat_host_module_size();

// Ends the run with the exit status.
[[noreturn]] void kvadrat_host_end(int status);
}
