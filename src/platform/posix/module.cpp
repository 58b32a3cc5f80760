#include "platform/module.h"

#include <link.h>
#include <unistd.h>

#include <cstring>

namespace kvadrat::platform {

namespace {

struct Search {
  std::uintptr_t address;
  Module* module;
};

// The executable itself is listed with an empty name; /proc/self/exe names it.
void NameExecutable(Module& module) {
  const ssize_t length = readlink("/proc/self/exe", module.path, sizeof module.path - 1);
  module.found = length > 0;
  module.path[length > 0 ? length : 0] = '\0';
}

int VisitLoadedObject(struct dl_phdr_info* info, std::size_t, void* data) {
  Search& search = *static_cast<Search*>(data);
  for (int index = 0; index < info->dlpi_phnum; ++index) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[index];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    if (search.address < begin || search.address - begin >= segment.p_memsz) continue;
    Module& module = *search.module;
    // The image starts where its first loadable segment's page begins.
    std::uintptr_t lowest = UINTPTR_MAX;
    for (int other = 0; other < info->dlpi_phnum; ++other) {
      const ElfW(Phdr)& load = info->dlpi_phdr[other];
      if (load.p_type == PT_LOAD && load.p_vaddr < lowest) lowest = load.p_vaddr;
    }
    module.start = info->dlpi_addr + (lowest & ~static_cast<std::uintptr_t>(segment.p_align - 1));
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
      std::strncpy(module.path, info->dlpi_name, sizeof module.path - 1);
      module.found = true;
    } else {
      NameExecutable(module);
    }
    return 1;
  }
  return 0;
}

}  // namespace

std::string_view Module::FileName() const {
  const char* slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

Module ModuleOf(std::uintptr_t address) {
  Module module;
  Search search{address, &module};
  dl_iterate_phdr(VisitLoadedObject, &search);
  return module;
}

}  // namespace kvadrat::platform
