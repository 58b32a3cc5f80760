// The process's standard streams as the program sees them. This layer makes
// every system call on them; the rest of the program only asks it to open,
// read and write, and gets back the error codes in the numbering of the
// program's I/O message table (see os_error.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvadrat::platform {

enum class DeviceKind { kConsole, kOther };

struct ReadResult {
  std::size_t bytes;   // 0 with error 0: the stream has ended
  std::int32_t error;  // translated code of a failed read, 0 if none
};

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;

  // Whether standard input can be read at all (the descriptor is open).
  virtual bool InputAvailable() = 0;
  // One read of at most capacity bytes; a read interrupted by a signal is retried.
  virtual ReadResult ReadInput(char* buffer, std::size_t capacity) = 0;

  // Opens standard output: false when there is no usable descriptor; otherwise
  // reports its device kind.
  virtual bool OpenOutput(DeviceKind& kind) = 0;
  // Writes all bytes, continuing after short writes; returns 0 or the
  // translated code of the failure.
  virtual std::int32_t WriteOutput(const char* bytes, std::size_t count) = 0;

  // One write to standard error; its outcome is not looked at.
  virtual void WriteError(const char* bytes, std::size_t count) = 0;
};

// The streams in use: the process's own, unless a test has put others in place.
StandardStreams& Streams();
// Puts streams in place of the process's own; nullptr restores them.
void UseStreams(StandardStreams* streams);

// The process's own standard streams, through POSIX calls.
class PosixStreams final : public StandardStreams {
 public:
  bool InputAvailable() override;
  ReadResult ReadInput(char* buffer, std::size_t capacity) override;
  bool OpenOutput(DeviceKind& kind) override;
  std::int32_t WriteOutput(const char* bytes, std::size_t count) override;
  void WriteError(const char* bytes, std::size_t count) override;
};

// Start-up of this layer: a write to a pipe whose reader has gone must become
// an error code, not end the process.
void PrepareStandardStreams();

}  // namespace kvadrat::platform
