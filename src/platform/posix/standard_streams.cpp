#include "platform/standard_streams.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/posix/os_error.h"

namespace kvadrat::platform {

namespace {

// The process's own standard streams, through POSIX calls.
class PosixStreams final : public StandardStreams {
 public:
  bool OpenInput() override;
  ReadResult ReadInput(char* buffer, std::size_t capacity) override;
  bool OpenOutput(DeviceKind& kind) override;
  std::int32_t WriteOutput(const char* bytes, std::size_t count) override;
  void WriteError(const char* bytes, std::size_t count) override;
};

PosixStreams process_streams;
StandardStreams* streams_in_use = &process_streams;

bool DescriptorOpen(int descriptor, struct stat& status) {
  return fstat(descriptor, &status) == 0;
}

}  // namespace

StandardStreams& Streams() { return *streams_in_use; }

void UseStreams(StandardStreams* streams) {
  streams_in_use = streams != nullptr ? streams : &process_streams;
}

bool PosixStreams::OpenInput() {
  struct stat status;
  return DescriptorOpen(STDIN_FILENO, status);
}

ReadResult PosixStreams::ReadInput(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = read(STDIN_FILENO, buffer, capacity);
    if (got >= 0) return {static_cast<std::size_t>(got), 0};
    if (errno == EPIPE) return {0, 0};
    if (errno != EINTR) return {0, TranslateOsError(errno)};
  }
}

bool PosixStreams::OpenOutput(DeviceKind& kind) {
  struct stat status;
  if (!DescriptorOpen(STDOUT_FILENO, status)) return false;
  kind = S_ISCHR(status.st_mode) ? DeviceKind::kConsole : DeviceKind::kOther;
  return true;
}

std::int32_t PosixStreams::WriteOutput(const char* bytes, std::size_t count) {
  while (count != 0) {
    const ssize_t put = write(STDOUT_FILENO, bytes, count);
    if (put < 0) {
      if (errno == EINTR) continue;
      return TranslateOsError(errno);
    }
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return 0;
}

void PosixStreams::WriteError(const char* bytes, std::size_t count) {
  while (count != 0) {
    const ssize_t put = write(STDERR_FILENO, bytes, count);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
}

void PrepareStandardStreams() { signal(SIGPIPE, SIG_IGN); }

}  // namespace kvadrat::platform
