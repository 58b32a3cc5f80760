#include "platform/module.h"

#include "platform/web/host.h"

namespace kvadrat::platform {

namespace {

// The name is read once and kept, so that it can be shown with little stack
// left.
char module_name[256];

std::string_view ModuleName() {
  static const std::string_view name(module_name,
                                     kvadrat_host_module_name(module_name, sizeof module_name));
  return name;
}

}  // namespace

// The host knows the module's name from the start; it is fetched here once.
void RecordProgramFileName() {
  ModuleName();
}

/* The program is one WebAssembly module. A code location is the offset in
   the module's file where a function's code begins (the host finds the
   function in the engine's stack trace: code_location.js), and a function's
   address is its index in the module's table: both lie below the module's
   size, counted from the module's start, 0. Address 0 is no code: a call
   through a null pointer goes there. */
Module ModuleOf(std::uintptr_t address) {
  Module module;
  if (address == 0 || address >= kvadrat_host_module_size()) return module;
  module.found = true;
  module.start = 0;
  module.file_name = ModuleName();
  return module;
}

}  // namespace kvadrat::platform
