#include "platform/standard_streams.h"

#include <sys/select.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/error_codes.h"
#include "platform/os_error.h"

namespace kvadrat::platform {

namespace {

// The process's own standard streams, through POSIX calls.
class PosixStreams final : public StandardStreams {
 public:
  bool OpenInput() override;
  ReadResult ReadInput(char* buffer, std::size_t capacity) override;
  void GiveBackInput(std::size_t unconsumed) override;
  bool OpenOutput(DeviceKind& kind) override;
  std::int32_t WriteOutput(const char* bytes, std::size_t count) override;
  void WriteError(const char* bytes, std::size_t count) override;
};

PosixStreams process_streams;

bool DescriptorOpen(int descriptor, struct stat& status) {
  return fstat(descriptor, &status) == 0;
}

enum class Readiness { kData, kRoom };

// Waits until descriptor has data or room, or has an end or an error to
// report; false, with errno set, when the wait itself fails. select(), not
// poll(): poll() refuses to watch more descriptors than RLIMIT_NOFILE allows
// (EINVAL), so with that limit at 0 it could not wait at all, while select()
// has no such bound, and the standard descriptors lie far below FD_SETSIZE.
bool WaitUntilReady(int descriptor, Readiness readiness) {
  for (;;) {
    fd_set watched;
    FD_ZERO(&watched);
    FD_SET(descriptor, &watched);
    fd_set* const data = readiness == Readiness::kData ? &watched : nullptr;
    fd_set* const room = readiness == Readiness::kRoom ? &watched : nullptr;
    if (select(descriptor + 1, data, room, nullptr, nullptr) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

/* Every read and write of a standard stream is made here, until it gives an
   answer that means something: bytes moved, the end of the stream, or a
   failure.
   - An interrupted call (EINTR) has done nothing and is made again.
   - A descriptor may be non-blocking: O_NONBLOCK belongs to the open file,
     which the process shares with whoever started it, and some programs
     (node.js, some shells) leave it set. A call that then finds no data or no
     room fails with EAGAIN (EWOULDBLOCK). That is no failure of the stream,
     only a call made too early, so it waits until the descriptor
     is ready and is made again: the program sees the answer a blocking
     descriptor would have given, and no output is lost or cut. The flag
     itself is left alone, since the others sharing the file may rely on it.
     Whatever the wait reports (data, room, the end, an error), the repeated
     call finds out itself; only a failing wait is reported, with its own
     error number. */
template <typename Call>
ssize_t CallWhenReady(int descriptor, Readiness readiness, Call call) {
  for (;;) {
    const ssize_t result = call();
    if (result >= 0) return result;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!WaitUntilReady(descriptor, readiness)) return -1;
  }
}

ssize_t ReadWhenReady(int descriptor, char* buffer, std::size_t capacity) {
  return CallWhenReady(descriptor, Readiness::kData,
                       [=] { return read(descriptor, buffer, capacity); });
}

ssize_t WriteWhenReady(int descriptor, const char* bytes, std::size_t count) {
  return CallWhenReady(descriptor, Readiness::kRoom,
                       [=] { return write(descriptor, bytes, count); });
}

// Writes all bytes, continuing after short writes; 0, or the code of the
// write that failed. A write that takes no bytes of a non-zero count and
// reports no error would be made again forever: it is a write fault.
std::int32_t WriteAll(int descriptor, const char* bytes, std::size_t count) {
  while (count != 0) {
    const ssize_t put = WriteWhenReady(descriptor, bytes, count);
    if (put < 0) return TranslateOsError(errno);
    if (put == 0) return kErrorWriteFault;
    bytes += put;
    count -= static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace

StandardStreams& ProcessStreams() {
  return process_streams;
}

bool PosixStreams::OpenInput() {
  struct stat status;
  return DescriptorOpen(STDIN_FILENO, status);
}

ReadResult PosixStreams::ReadInput(char* buffer, std::size_t capacity) {
  const ssize_t got = ReadWhenReady(STDIN_FILENO, buffer, capacity);
  if (got >= 0) return {static_cast<std::size_t>(got), 0};
  // A pipe whose writer has gone reads as its end, 0 bytes. A read that fails
  // with EPIPE, the error number of a broken pipe, is taken as that same end,
  // as reading a broken pipe is on Windows.
  if (errno == EPIPE) return {0, 0};
  return {0, TranslateOsError(errno)};
}

/* Standard input may be one open file that several programs read in turn, as
   in { kvadrat; kvadrat; } < file or a script whose commands read its lines.
   The reader reads ahead in blocks, so at the end the file offset stands past
   bytes this program never used; moving it back by their number leaves them
   to whoever reads next, as careful Unix tools do. Whether the input can seek
   is found by trying: lseek() fails on a pipe, a terminal or a socket
   (ESPIPE), whose bytes once read are gone whatever is done, and such a
   failure, like any other here, changes nothing the program has shown, so it
   is not reported. */
void PosixStreams::GiveBackInput(std::size_t unconsumed) {
  if (unconsumed == 0) return;
  lseek(STDIN_FILENO, -static_cast<off_t>(unconsumed), SEEK_CUR);
}

bool PosixStreams::OpenOutput(DeviceKind& kind) {
  struct stat status;
  if (!DescriptorOpen(STDOUT_FILENO, status)) return false;
  kind = S_ISCHR(status.st_mode) ? DeviceKind::kConsole : DeviceKind::kOther;
  return true;
}

std::int32_t PosixStreams::WriteOutput(const char* bytes, std::size_t count) {
  return WriteAll(STDOUT_FILENO, bytes, count);
}

void PosixStreams::WriteError(const char* bytes, std::size_t count) {
  WriteAll(STDERR_FILENO, bytes, count);
}

// A write the system refuses ends the process by a signal unless the signal
// is ignored: one to a pipe whose reader has gone (SIGPIPE), one beyond the
// file-size limit (SIGXFSZ). Ignored, each is a failed write (EPIPE, EFBIG)
// like any other, reported with its code.
void PrepareStandardStreams() {
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

}  // namespace kvadrat::platform
