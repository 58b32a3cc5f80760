// A read from address 0, for tests that need the processor to fault on a
// read: the unit tests and the failure probe alike.
#pragma once

namespace kvadrat::testing {

// Loads a word from address 0. Written in assembly, in a function of the
// program that calls it: in C++ the load would be undefined, and a checking
// build would stop it before the processor does.
// Where the load does not fault: kNullReadFaults (support/capabilities.h).
void ReadAddressZero();

}  // namespace kvadrat::testing
