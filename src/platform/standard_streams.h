// The process's standard streams as the program sees them. This layer makes
// every system call on them; the rest of the program only asks it to open,
// read and write, and gets back error codes in the Windows numbering that
// the program's I/O messages are written for, the decisions about what an
// error means already made.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kvadrat::platform {

enum class DeviceKind { kConsole, kOther };

struct ReadResult {
  std::size_t bytes;   // 0 with error 0: the stream has ended
  std::int32_t error;  // code of a failed read, 0 if none
};

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;

  // Opens standard input: false when the process has no usable one.
  virtual bool OpenInput() = 0;
  // One read of at most capacity bytes; it waits until data, the end or a
  // failure comes. A read that finds the writing end of a pipe gone is the
  // end of the stream, not a failure.
  virtual ReadResult ReadInput(char* buffer, std::size_t capacity) = 0;
  // The end of the program's reading: the last unconsumed bytes that were read
  // were never used. Where standard input can seek they are left for whoever
  // reads it next; elsewhere they are gone. Nothing is reported.
  virtual void GiveBackInput(std::size_t unconsumed) = 0;

  // Opens standard output: false when the process has no usable one;
  // otherwise reports its device kind.
  virtual bool OpenOutput(DeviceKind& kind) = 0;
  // Writes all bytes, continuing after short writes and waiting for room
  // where there is none yet; returns 0 or the code of the failure.
  virtual std::int32_t WriteOutput(const char* bytes, std::size_t count) = 0;

  // Writes all bytes to standard error as WriteOutput does; a failure is not
  // looked at.
  virtual void WriteError(const char* bytes, std::size_t count) = 0;
};

// The process's own streams: the one object each operating system's layer
// defines.
StandardStreams& ProcessStreams();

// The streams in use: the process's own, unless a test has put others in place.
StandardStreams& Streams();
// Puts streams in place of the process's own; nullptr restores them.
void UseStreams(StandardStreams* streams);

// Start-up of this layer, before any stream is used: whatever the system needs
// so that a write to a pipe whose reader has gone becomes an error code
// rather than the end of the process, and so that texts take the code pages
// in force at start-up.
void PrepareStandardStreams();

}  // namespace kvadrat::platform
