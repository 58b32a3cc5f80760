// Starts a program by a descriptor, as fexecve() does, the way some service
// managers and sandboxes start programs:
//   exec_by_descriptor PROGRAM
// The descriptor is closed on the exec, so in the program the start path the
// system hands it ("/dev/fd/N") leads nowhere. The program's first argument
// is PROGRAM, as a shell would give it.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: exec_by_descriptor PROGRAM\n");
    return 2;
  }
  const int descriptor = open(argv[1], O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    std::perror(argv[1]);
    return 127;
  }
  char* arguments[] = {argv[1], nullptr};
  fexecve(descriptor, arguments, environ);
  std::perror("fexecve");
  return 127;
}
