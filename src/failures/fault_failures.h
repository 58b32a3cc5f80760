// The failure classes of hardware and arithmetic faults, the fault table that
// gives each fault its class and message, and the guard that turns faults
// into failures.
#pragma once

#include "failures/exception.h"
#include "platform/faults.h"

namespace kvadrat {

KVADRAT_FAILURE_CLASS(EExternal, Exception);
KVADRAT_FAILURE_CLASS(EMathError, EExternal);
KVADRAT_FAILURE_CLASS(EInvalidOp, EMathError);
KVADRAT_FAILURE_CLASS(EZeroDivide, EMathError);
KVADRAT_FAILURE_CLASS(EOverflow, EMathError);
KVADRAT_FAILURE_CLASS(EUnderflow, EMathError);
KVADRAT_FAILURE_CLASS(EIntError, EExternal);
KVADRAT_FAILURE_CLASS(EDivByZero, EIntError);
KVADRAT_FAILURE_CLASS(ERangeError, EIntError);
KVADRAT_FAILURE_CLASS(EIntOverflow, EIntError);
KVADRAT_FAILURE_CLASS(EAccessViolation, EExternal);
KVADRAT_FAILURE_CLASS(EPrivilege, EExternal);
KVADRAT_FAILURE_CLASS(EStackOverflow, EExternal);
KVADRAT_FAILURE_CLASS(EControlC, EExternal);
KVADRAT_FAILURE_CLASS(EExternalException, EExternal);

// Raises the failure object of the class and with the message that the fault
// table gives for the fault, located at the faulting instruction. Needs no
// heap memory.
[[noreturn]] void RaiseFaultFailure(const platform::HardwareFault& fault);

// Runs body so that a fault inside it becomes a failure: a hardware fault
// (the x87 unit's traps among them) or a fault that the software arithmetic
// delivers resets the arithmetic and is raised as its failure object from
// this call. Failures that body raises pass through. Guards nest. body is
// guarded by platform::RunGuarded and keeps its rules on what may be alive
// in body's frames when a fault can happen; the program's bodies hold only
// plain values.
void RunWithFaultsAsFailures(void (*body)());

}  // namespace kvadrat
