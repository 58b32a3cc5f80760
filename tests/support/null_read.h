// A read from address 0, for tests that need the processor to fault on a
// read: the unit tests and the failure probe alike.
#pragma once

namespace kvadrat::testing {

// Loads a word from address 0. Written in assembly, in a function of the
// program that calls it: in C++ the load would be undefined, and a checking
// build would stop it before the processor does.
void ReadAddressZero();

// Why a null read does not fault here, or nullptr where it does. A
// WebAssembly module's memory begins at address 0, and the load reads it.
#if defined(__wasm__)
inline constexpr const char* kNullReadDoesNotFault = "WebAssembly memory begins at address 0";
#else
inline constexpr const char* kNullReadDoesNotFault = nullptr;
#endif

}  // namespace kvadrat::testing
