#include "solver/fault_failures.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <string_view>

#include "solver/extended.h"

namespace kvadrat {

namespace {

template <class Failure>
std::unique_ptr<Exception> Make(std::string_view message) {
  return std::make_unique<Failure>(message);
}

const char* BaseName(const char* path) {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

// "%p": upper-case hexadecimal, at least eight digits and all that the
// address needs.
std::unique_ptr<Exception> MakeAccessViolation(const platform::HardwareFault& fault) {
  const char* access = fault.write_access ? "Write" : "Read";
  char message[400];
  Dl_info module{};
  if (dladdr(reinterpret_cast<void*>(fault.instruction), &module) != 0 &&
      module.dli_fname != nullptr && module.dli_fname[0] != '\0') {
    std::snprintf(message, sizeof message, "Access violation at address %08lX in module '%s'. %s of address %08lX",
                  static_cast<unsigned long>(fault.instruction), BaseName(module.dli_fname), access,
                  static_cast<unsigned long>(fault.accessed));
  } else {
    std::snprintf(message, sizeof message, "Access violation at address %08lX. %s of address %08lX",
                  static_cast<unsigned long>(fault.instruction), access,
                  static_cast<unsigned long>(fault.accessed));
  }
  return Make<EAccessViolation>(message);
}

std::unique_ptr<Exception> MakeByStatus(const platform::HardwareFault& fault) {
  using namespace platform;
  switch (fault.status) {
    case kFloatInvalidOperation:
    case kFloatStackCheck:
    case kFloatInexactResult: return Make<EInvalidOp>("Invalid floating point operation");
    case kFloatDivideByZero: return Make<EZeroDivide>("Floating point division by zero");
    case kFloatOverflow: return Make<EOverflow>("Floating point overflow");
    case kFloatUnderflow:
    case kFloatDenormalOperand: return Make<EUnderflow>("Floating point underflow");
    case kIntegerDivideByZero: return Make<EDivByZero>("Division by zero");
    case kArrayBoundsExceeded: return Make<ERangeError>("Range check error");
    case kIntegerOverflow: return Make<EIntOverflow>("Integer overflow");
    case kAccessViolation: return MakeAccessViolation(fault);
    case kPrivilegedInstruction: return Make<EPrivilege>("Privileged instruction");
    case kStackOverflow: return Make<EStackOverflow>("Stack overflow");
    case kControlCExit: return Make<EControlC>("Control-C hit");
    default: {
      char message[40];
      std::snprintf(message, sizeof message, "External exception %X", fault.status);
      return Make<EExternalException>(message);
    }
  }
}

}  // namespace

std::unique_ptr<Exception> MakeFaultFailure(const platform::HardwareFault& fault) {
  std::unique_ptr<Exception> failure = MakeByStatus(fault);
  failure->SetLocation(fault.instruction);
  return failure;
}

void RaiseHardwareFaults(void (*body)()) {
  platform::HardwareFault fault;
  if (!platform::RunGuarded(body, fault)) return;
  ResetArithmetic();
  MakeFaultFailure(fault)->Raise();
}

}  // namespace kvadrat
