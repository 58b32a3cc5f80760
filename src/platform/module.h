// The loaded module (the program's own executable, or a shared library) that
// holds a code address: where it starts in memory and its file name.
#pragma once

#include <cstdint>
#include <string_view>

namespace kvadrat::platform {

struct Module {
  bool found = false;
  std::uintptr_t start = 0;  // the address its image begins at
  // Its file name without the directory, in UTF-8: for the program itself the
  // name of the file it was started from, whatever the length of its path,
  // also when that file has since been deleted or replaced, a link it was
  // started through followed to the file. The characters stay valid for the
  // rest of the process; empty when the system gives no name.
  std::string_view file_name;
};

// Finds the module holding address; found is false when no loaded module
// holds it.
Module ModuleOf(std::uintptr_t address);

}  // namespace kvadrat::platform
