// The loaded module (the program's own executable, or a shared library) that
// holds a code address: where it starts in memory and its file name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvadrat::platform {

struct Module {
  bool found = false;
  std::uintptr_t start = 0;  // the address its image begins at
  // Its file name without the directory, in UTF-8, as the file system named
  // it when the module was loaded: whatever the length of its path, a link it
  // was started through followed to the file, and nothing done to the file or
  // the links during the run changes it. The characters stay valid for the
  // rest of the process; empty when the system gives no name.
  std::string_view file_name;
};

// Records the program's own file name, once, at start-up, as a loader records
// a module's name when it maps it; later calls change nothing.
void RecordProgramFileName();

// Finds the module holding address; found is false when no loaded module
// holds it.
Module ModuleOf(std::uintptr_t address);

}  // namespace kvadrat::platform
