// What the probe's bodies need from the operating system, one implementation
// per platform (posix/, windows/), picked by the build.
#pragma once

namespace kvadrat::probe {

// A page of memory that may be read but not written; nullptr when none can
// be had.
volatile char* ReadOnlyPage();

// Gives the stack an end that a deep enough recursion reaches.
void BoundTheStack();

// Leaves the process little more address space than it uses now, so that the
// heap runs out for real.
void LimitAddressSpace();

}  // namespace kvadrat::probe
