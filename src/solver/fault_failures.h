// The failure classes of hardware faults, and the fault table that gives each
// fault its class and message.
#pragma once

#include <memory>

#include "platform/faults.h"
#include "solver/failure.h"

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

// A new failure object of the class and with the message that the fault table
// gives for the fault, located at the faulting instruction.
std::unique_ptr<Exception> MakeFaultFailure(const platform::HardwareFault& fault);

// Runs body under the fault guard; a hardware fault inside it resets the
// arithmetic and is raised as its failure object.
void RaiseHardwareFaults(void (*body)());

}  // namespace kvadrat
