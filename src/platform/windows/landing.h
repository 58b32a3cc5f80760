// What the fault handler (faults.cpp) does with a fault's saved registers,
// which is all that differs between 64-bit and 32-bit Windows here: the
// registers of CONTEXT, the floating-point state saved in it, and how the
// landing frame is entered. Each width has its own file, landing_x64.cpp or
// landing_x86.cpp, and the build compiles the one for the target's pointer
// size (src/CMakeLists.txt); the handler itself is the same for both.
#pragma once

#include <windows.h>

namespace kvadrat::platform {

// Makes the saved floating-point state that of a unit after a fault has been
// taken: flags clear, nothing pending, every register empty; the control word
// stays.
void ClearFloatingPointState(CONTEXT& context);

// Makes context resume in the landing: a frame that looks to the unwinder as
// if the faulting instruction had called it, and that throws the pending
// fault (kvadrat_platform_throw_pending_fault). stack_overflow tells that the
// fault found no stack left below it.
void EnterLanding(CONTEXT& context, bool stack_overflow);

}  // namespace kvadrat::platform

// The landing's throw, in faults.cpp.
extern "C" [[noreturn]] void kvadrat_platform_throw_pending_fault();
