#include "probe/system.h"

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace kvadrat::probe {

volatile char* ReadOnlyPage() {
  const long page_size = sysconf(_SC_PAGESIZE);
  void* const page = mmap(nullptr, page_size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return page == MAP_FAILED ? nullptr : static_cast<volatile char*>(page);
}

// The stack ends at its limit; an unlimited one is given a limit first.
void BoundTheStack() {
  constexpr rlim_t kStackLimit = 8 * 1024 * 1024;
  rlimit limit{};
  getrlimit(RLIMIT_STACK, &limit);
  limit.rlim_cur = std::min(limit.rlim_cur, kStackLimit);
  setrlimit(RLIMIT_STACK, &limit);
}

// Caps the address space at what the process maps now plus a little.
void LimitAddressSpace() {
  long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  constexpr rlim_t kHeadroom = 16 << 20;
  const rlim_t limit = static_cast<rlim_t>(pages) * sysconf(_SC_PAGESIZE) + kHeadroom;
  const struct rlimit cap = {limit, limit};
  setrlimit(RLIMIT_AS, &cap);
}

}  // namespace kvadrat::probe
