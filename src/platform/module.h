// The loaded module (the program's own executable, or a shared library) that
// holds a code address: where it starts in memory and its file name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kvadrat::platform {

struct Module {
  bool found = false;
  std::uintptr_t start = 0;  // the address its image begins at
  char path[512] = {};       // its file name with the directory
  // The file name without its directory.
  std::string_view FileName() const;
};

// Finds the module holding address; found is false when no loaded module
// holds it or its file name cannot be obtained.
Module ModuleOf(std::uintptr_t address);

}  // namespace kvadrat::platform
