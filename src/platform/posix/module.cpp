#include "platform/module.h"

#include <fcntl.h>
#include <limits.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace kvadrat::platform {

namespace {

// The system follows at most this many links in a row.
constexpr int kMaxLinksFollowed = 40;

// What the kernel writes after the path of a mapped file that is in no folder
// any more: deleted since it was opened, or never in one (a memory file).
constexpr std::string_view kDeletedMark = " (deleted)";

// The longest file name that /proc/self/maps can show: each byte of a name
// of NAME_MAX bytes a newline, which it shows as \012, and the mark after it.
constexpr std::size_t kShownNameCapacity = 4 * NAME_MAX + kDeletedMark.size();

// Where the names are read to. Static: the name found stays in them for the
// rest of the process. The two link paths take turns, so that the path being
// looked up stays intact while the next one is put together.
char executable_path[PATH_MAX];
char shown_name[kShownNameCapacity];
char link_paths[2][PATH_MAX];
char link_target[PATH_MAX];

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The file the kernel mapped as the program, as it recorded it: a path with
// every link followed, whatever the start (a link, a descriptor, no
// descriptor left to open a directory with), read without a descriptor.
// Empty without /proc, and for a path of PATH_MAX - 1 bytes or more: the
// kernel gives none of PATH_MAX bytes or more here, and one that fills the
// buffer cannot be told from one cut short. A file in no folder any more
// keeps its name without the mark. A name may end in the mark itself: then
// the path leads to a file. (Under qemu-user the path comes from the emulator, which never
// marks it, and a stat of /proc/self/exe would find the emulator's file, so
// whether a file is found is what tells.)
std::string_view ExecutableLinkName() {
  const ssize_t length = readlink("/proc/self/exe", executable_path, PATH_MAX - 1);
  if (length <= 0 || length >= PATH_MAX - 1) return {};  // no /proc, or a path cut short
  executable_path[length] = '\0';
  std::string_view path(executable_path, static_cast<std::size_t>(length));
  struct stat status;
  if (path.ends_with(kDeletedMark) && stat(executable_path, &status) != 0) {
    path.remove_suffix(kDeletedMark.size());
  }
  return LastComponent(path);
}

// A line of /proc/self/maps as it is read, byte by byte, keeping only what
// is needed of it: its first bytes, which hold its address range, and the
// bytes after its last '/', which are the mapped file's name.
class MapsLine {
 public:
  void Add(char byte) {
    if (range_length_ < sizeof range_) range_[range_length_++] = byte;
    if (byte == '/') {
      has_path_ = true;
      name_length_ = 0;
      name_cut_ = false;
    } else if (name_length_ < sizeof shown_name) {
      shown_name[name_length_++] = byte;
    } else {
      name_cut_ = true;
    }
  }

  // Whether the line maps a file and its range, "start-end" in hexadecimal
  // at the line's start, holds address.
  bool MapsFileAt(std::uintptr_t address) const {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    const char* const last = range_ + range_length_;
    const auto [dash, start_error] = std::from_chars(range_, last, start, 16);
    if (start_error != std::errc() || dash == last || *dash != '-') return false;
    if (std::from_chars(dash + 1, last, end, 16).ec != std::errc()) return false;
    return has_path_ && !name_cut_ && address >= start && address < end;
  }

  // The name as the file system has it: a newline, shown as \012, back in
  // place, and without the mark. A name that ends in the mark itself cannot
  // be told from a marked one here, where the path is too long to look up.
  std::string_view Name() {
    constexpr std::string_view kShownNewline = "\\012";
    std::size_t length = 0;
    for (std::size_t at = 0; at < name_length_; ++at) {
      const std::string_view rest(shown_name + at, name_length_ - at);
      if (rest.starts_with(kShownNewline)) {
        shown_name[length++] = '\n';
        at += kShownNewline.size() - 1;
      } else {
        shown_name[length++] = shown_name[at];
      }
    }
    std::string_view name(shown_name, length);
    if (name.ends_with(kDeletedMark)) name.remove_suffix(kDeletedMark.size());
    return name;
  }

  void Clear() { *this = MapsLine(); }

 private:
  char range_[2 * 2 * sizeof(std::uintptr_t) + 1] = {};
  std::size_t range_length_ = 0;
  std::size_t name_length_ = 0;
  bool has_path_ = false;
  bool name_cut_ = false;
};

// The name of the file mapped at the program's entry point as
// /proc/self/maps shows it, where the kernel writes a path of any length.
// Needs /proc and one descriptor.
std::string_view MappedFileName() {
  const int maps = open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
  if (maps < 0) return {};
  const std::uintptr_t entry = getauxval(AT_ENTRY);
  MapsLine line;
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(maps, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    for (ssize_t at = 0; at < got; ++at) {
      if (chunk[at] != '\n') {
        line.Add(chunk[at]);
        continue;
      }
      if (line.MapsFileAt(entry)) {
        close(maps);
        return line.Name();
      }
      line.Clear();
    }
  }
  close(maps);
  return {};
}

// Where links are being followed: the directory that paths are seen from,
// and the one among them that was opened on the way, to be closed.
struct LinkWalk {
  int directory;
  int opened = -1;

  ~LinkWalk() { Enter(-1); }

  void Enter(int entered) {
    if (opened >= 0) close(opened);
    directory = opened = entered;
  }
};

// Writes to next the path of a link's target as seen from the walk's
// directory: the target itself when it is absolute, or else with the
// directory part of path (the link's own directory) before it. Where the two
// together are too long for a path, the walk enters the link's directory and
// next is the target alone. False when that directory cannot be opened.
bool PathOfTarget(const char* path, std::string_view target, char* next, LinkWalk& walk) {
  const std::size_t slash =
      target.starts_with('/') ? std::string_view::npos : std::string_view(path).rfind('/');
  const std::size_t prefix = slash == std::string_view::npos ? 0 : slash + 1;
  std::memcpy(next, path, prefix);
  if (prefix + target.size() < PATH_MAX) {
    std::memcpy(next + prefix, target.data(), target.size());
    next[prefix + target.size()] = '\0';
    return true;
  }
  next[prefix] = '\0';
  const int entered = openat(walk.directory, next, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (entered < 0) return false;
  walk.Enter(entered);
  std::memcpy(next, target.data(), target.size());
  next[target.size()] = '\0';
  return true;
}

// The file name that path, seen from directory, leads to: its last
// component, or, while that is a link, the last component of the link's
// target. Paths are put together as the links are read, so that no
// descriptor is needed unless a path grows too long. Where a link cannot be
// read (a file deleted since, a directory closed to us) or followed, the name
// so far stands.
std::string_view FollowLinks(int directory, const char* path) {
  LinkWalk walk{directory};
  std::string_view name = LastComponent(path);
  for (int followed = 0; followed < kMaxLinksFollowed; ++followed) {
    const ssize_t length = readlinkat(walk.directory, path, link_target, PATH_MAX - 1);
    if (length <= 0) break;  // not a link: the name is the file's own
    const std::string_view target(link_target, static_cast<std::size_t>(length));
    char* const next = link_paths[followed % 2];
    if (!PathOfTarget(path, target, next, walk)) {
      name = LastComponent(target);
      break;
    }
    path = next;
    name = LastComponent(path);
  }
  return name;
}

// Without /proc: the path the program was started by, as the system keeps it
// with the start-up values, its links followed. A start by a descriptor
// (fexecve, execveat) has the path /dev/fd/N for the file N, or /dev/fd/N/P
// for P in the directory N. The directory is followed from its descriptor,
// open unless the exec closed it; the file's number means nothing once the
// program runs, so the name the program was started under stands for it.
std::string_view StartPathName() {
  constexpr std::string_view kDescriptors = "/dev/fd/";
  const auto* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
  if (path == nullptr) return {};
  const std::string_view start(path);
  if (!start.starts_with(kDescriptors)) return FollowLinks(AT_FDCWD, path);
  int descriptor = -1;
  const char* const number = path + kDescriptors.size();
  const auto [end, error] = std::from_chars(number, path + start.size(), descriptor);
  if (error != std::errc() || end == number) return FollowLinks(AT_FDCWD, path);
  if (*end == '\0') return LastComponent(program_invocation_name);
  if (*end != '/') return FollowLinks(AT_FDCWD, path);
  return FollowLinks(descriptor, end + 1);
}

// The program's file name, worked out once at start-up, before anything the
// run does (or anyone does to the file system) can change it: from the first
// of these sources that gives one (doc/design.md, The module, says why each).
std::string_view FindProgramFileName() {
  if (const std::string_view name = ExecutableLinkName(); !name.empty()) return name;
  if (const std::string_view name = MappedFileName(); !name.empty()) return name;
  return StartPathName();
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
