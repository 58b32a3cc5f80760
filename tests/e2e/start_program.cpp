// Starts a program the ways that service managers, sandboxes and hostile
// callers do, where its file name is hard to find:
//   start_program [--open-files LIMIT] HOW PROGRAM [NAME]
// HOW is one of
//   directory   as ./FILE from the program's directory as working directory
//   descriptor  by a descriptor closed on the exec (fexecve), so that the
//               start path the system hands the program, /dev/fd/N, leads
//               nowhere once it runs
//   deleted     the same, the file removed once it is open
//   memory      the same, from a copy in a memory file (memfd_create) named
//               kvadrat
//   at          by the program's directory as a descriptor left open and its
//               file name in it (execveat), start path /dev/fd/N/FILE
// PROGRAM is a path of any length: its directories are entered one at a time,
// as no single call takes a path of PATH_MAX bytes or more. The program's
// first argument is NAME, or PROGRAM when NAME is not given. With
// --open-files, the program starts with RLIMIT_NOFILE at LIMIT: set here, just
// before the start, since this starter would need more descriptors to load
// its own libraries.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what) {
  std::perror(what);
  _exit(127);
}

// Enters the directories of path one at a time; returns its file name.
std::string EnterDirectoryOf(const std::string& path) {
  std::size_t begin = 0;
  if (path.starts_with('/')) {
    if (chdir("/") != 0) Fail("chdir /");
    begin = 1;
  }
  for (std::size_t slash; (slash = path.find('/', begin)) != std::string::npos; begin = slash + 1) {
    const std::string directory = path.substr(begin, slash - begin);
    if (!directory.empty() && chdir(directory.c_str()) != 0) Fail(directory.c_str());
  }
  return path.substr(begin);
}

// A memory file holding a copy of the file.
int MemoryCopy(const std::string& file) {
  const int source = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status;
  if (source < 0 || fstat(source, &status) != 0) Fail(file.c_str());
  const int copy = memfd_create("kvadrat", MFD_CLOEXEC);
  if (copy < 0) Fail("memfd_create");
  for (off_t left = status.st_size; left > 0;) {
    const ssize_t sent = sendfile(copy, source, nullptr, static_cast<std::size_t>(left));
    if (sent <= 0) Fail("sendfile");
    left -= sent;
  }
  close(source);
  return copy;
}

// Sets RLIMIT_NOFILE to limit, when one is given.
void LimitOpenFiles(const char* limit) {
  if (limit == nullptr) return;
  const auto value = static_cast<rlim_t>(std::strtoul(limit, nullptr, 10));
  const struct rlimit open_files = {value, value};
  if (setrlimit(RLIMIT_NOFILE, &open_files) != 0) Fail("setrlimit");
}

}  // namespace

int main(int argc, char** argv) {
  const char* open_files_limit = nullptr;
  if (argc > 2 && std::string(argv[1]) == "--open-files") {
    open_files_limit = argv[2];
    argc -= 2;
    argv += 2;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: start_program [--open-files LIMIT] directory|descriptor|deleted|memory|at"
                 " PROGRAM [NAME]\n");
    return 2;
  }
  const std::string how = argv[1];
  const std::string file = EnterDirectoryOf(argv[2]);
  char* arguments[] = {argc == 4 ? argv[3] : argv[2], nullptr};
  if (how == "directory") {
    const std::string relative = "./" + file;
    LimitOpenFiles(open_files_limit);
    execv(relative.c_str(), arguments);
    Fail("execv");
  }
  if (how == "at") {
    const int directory = open(".", O_PATH | O_DIRECTORY);
    if (directory < 0 || chdir("/") != 0) Fail(".");
    LimitOpenFiles(open_files_limit);
    execveat(directory, file.c_str(), arguments, environ, 0);
    Fail("execveat");
  }
  const int descriptor =
      how == "memory" ? MemoryCopy(file) : open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) Fail(file.c_str());
  if (how == "deleted" && unlink(file.c_str()) != 0) Fail("unlink");
  if (how != "descriptor" && how != "deleted" && how != "memory") {
    std::fprintf(stderr, "start_program: no such way: %s\n", how.c_str());
    return 2;
  }
  LimitOpenFiles(open_files_limit);
  fexecve(descriptor, arguments, environ);
  Fail("fexecve");
}
