#include "platform/module.h"

#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kvadrat::platform {

namespace {

// The system follows at most this many links in a row.
constexpr int kMaxLinksFollowed = 40;

// Where the mapped file's path or the links followed are read to, two targets
// taking turns so that the name being looked up stays intact while the next
// one arrives, and where a directory part gets its terminating zero. Static:
// the name found stays in them for the rest of the process.
char link_targets[2][PATH_MAX];
char directory_part[PATH_MAX];

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void CloseDirectory(int directory) {
  if (directory != AT_FDCWD) close(directory);
}

// Moves directory on to the one that holds the last component of path, a
// path seen from directory; false when that directory cannot be opened.
bool EnterDirectoryOf(std::string_view path, int& directory) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return true;
  const std::size_t length = slash == 0 ? 1 : slash;  // "/name" lies in "/"
  if (length >= sizeof directory_part) return false;
  std::memcpy(directory_part, path.data(), length);
  directory_part[length] = '\0';
  const int entered = openat(directory, directory_part, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (entered < 0) return false;
  CloseDirectory(directory);
  directory = entered;
  return true;
}

// The file name that path leads to: its last component, or, while that is a
// link, the last component of the link's target. Where a link cannot be read
// (a file deleted since, a directory closed to us) the name so far stands.
std::string_view FollowLinks(const char* path) {
  int directory = AT_FDCWD;
  std::string_view name = LastComponent(path);
  for (int followed = 0; followed < kMaxLinksFollowed && !name.empty(); ++followed) {
    if (!EnterDirectoryOf(path, directory)) break;
    char* const target = link_targets[followed % 2];
    // name ends where path does, at its terminating zero.
    const ssize_t length = readlinkat(directory, name.data(), target, PATH_MAX - 1);
    if (length <= 0) break;  // not a link: the name is the file's own
    target[length] = '\0';
    path = target;
    name = LastComponent(target);
  }
  CloseDirectory(directory);
  return name;
}

// The start path names the descriptor of an fexecve() or execveat() start:
// "/dev/fd/N". Once the program runs, N means nothing, and with a
// close-on-exec descriptor it is not even open.
bool IsDescriptorPath(std::string_view path) {
  constexpr std::string_view kDescriptors = "/dev/fd/";
  return path.starts_with(kDescriptors) &&
         path.find('/', kDescriptors.size()) == std::string_view::npos;
}

// The file the kernel mapped as the program, as it recorded it when it did:
// a path with every link followed, whatever the start (a link, a descriptor,
// no descriptor left to open a directory with). Needs /proc. A file deleted
// since the start is marked, and its name is then taken from elsewhere.
std::string_view MappedFileName() {
  constexpr std::string_view kDeleted = " (deleted)";
  char* const path = link_targets[0];
  const ssize_t length = readlink("/proc/self/exe", path, PATH_MAX);
  if (length <= 0 || length >= PATH_MAX) return {};  // no /proc, or a path cut short
  const std::string_view name = LastComponent({path, static_cast<std::size_t>(length)});
  return name.ends_with(kDeleted) ? std::string_view() : name;
}

// The program's file name, worked out once at start-up, before anything the
// run does (or anyone does to the file system) can change it: the mapped
// file's name; without /proc, the path the program was started by as the
// system keeps it with the start-up values, its links followed; for a start
// by descriptor without /proc, the name the program was started under.
std::string_view FindProgramFileName() {
  if (const std::string_view mapped = MappedFileName(); !mapped.empty()) return mapped;
  const auto* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (path == nullptr) return {};
  if (IsDescriptorPath(path)) return LastComponent(program_invocation_name);
  return FollowLinks(path);
}

std::string_view program_file_name;
bool program_file_name_recorded = false;

struct Search {
  std::uintptr_t address;
  Module* module;
};

// The image starts where its lowest loadable segment's page begins.
std::uintptr_t ImageStart(const struct dl_phdr_info& info, std::uintptr_t alignment) {
  std::uintptr_t lowest = UINTPTR_MAX;
  for (int index = 0; index < info.dlpi_phnum; ++index) {
    const ElfW(Phdr)& load = info.dlpi_phdr[index];
    if (load.p_type == PT_LOAD && load.p_vaddr < lowest) lowest = load.p_vaddr;
  }
  return info.dlpi_addr + (lowest & ~(alignment - 1));
}

int VisitLoadedObject(struct dl_phdr_info* info, std::size_t, void* data) {
  Search& search = *static_cast<Search*>(data);
  for (int index = 0; index < info->dlpi_phnum; ++index) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[index];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
    if (search.address < begin || search.address - begin >= segment.p_memsz) continue;
    Module& module = *search.module;
    module.found = true;
    module.start = ImageStart(*info, segment.p_align);
    // The executable itself is listed without a name; a shared library with
    // the path it was loaded from, kept by the loader while it is loaded.
    const bool named = info->dlpi_name != nullptr && info->dlpi_name[0] != '\0';
    if (!named) RecordProgramFileName();
    module.file_name = named ? LastComponent(info->dlpi_name) : program_file_name;
    return 1;
  }
  return 0;
}

}  // namespace

void RecordProgramFileName() {
  if (program_file_name_recorded) return;
  program_file_name = FindProgramFileName();
  program_file_name_recorded = true;
}

Module ModuleOf(std::uintptr_t address) {
  Module module;
  Search search{address, &module};
  dl_iterate_phdr(VisitLoadedObject, &search);
  return module;
}

}  // namespace kvadrat::platform
