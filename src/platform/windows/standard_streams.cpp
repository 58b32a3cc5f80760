#include "platform/standard_streams.h"

#include <windows.h>

#include <cstring>

namespace kvadrat::platform {

namespace {

// The code pages in force at start-up; until then, the system's own.
UINT ansi_code_page = CP_ACP;
UINT oem_code_page = CP_OEMCP;

// Text is converted this many bytes at a time.
constexpr std::size_t kPiece = 256;

// Converts UTF-8 text into a code page and writes it, piece by piece, without
// the heap: memory may be exhausted when a failure is shown.
class TextWriter {
 public:
  TextWriter(HANDLE handle, UINT code_page) : handle_(handle), code_page_(code_page) {}
  // Writes every whole character of the carried bytes and bytes; the bytes
  // of a character cut off at the end are carried to the next call.
  std::int32_t Write(const char* bytes, std::size_t count);

 private:
  std::int32_t WritePiece(const char* bytes, std::size_t count);

  HANDLE handle_;
  UINT code_page_;
  char carried_[4] = {};
  std::size_t carried_count_ = 0;
};

// The process's own standard streams, through the Windows console and file
// services.
//
// - Handles: GetStdHandle each time a stream is opened; a null or invalid
//   handle is no usable stream (the program's codes 104 and 105 follow).
// - Input: ReadFile into the caller's buffer. A pipe whose writing end has
//   gone fails with ERROR_BROKEN_PIPE, which is the end of input; a pipe at
//   its end may also report success with no bytes, which is the same end.
//   Every other failure is GetLastError's code as it comes. A read waits for
//   data on every kind of handle (Windows has no non-blocking handles for
//   these streams).
// - Giving input back: on a disk file (FILE_TYPE_DISK) SetFilePointerEx moves
//   the file position back over the bytes read and not consumed, so whoever
//   reads the file next starts there; pipes and consoles cannot go back.
// - Output: GetFileType once, when the stream is opened: FILE_TYPE_CHAR is a
//   console, whose lines go out as they end. A type that cannot be determined
//   (FILE_TYPE_UNKNOWN) makes the handle unusable: it is closed and the
//   stream stays unopened. WriteFile is called until every byte is taken, so
//   a short write is continued; a failure returns GetLastError's code as it
//   comes. A call that takes no bytes and reports no failure would repeat
//   forever; it counts as ERROR_WRITE_FAULT.
// - Texts: the program's texts are UTF-8 (the ones it writes itself are
//   ASCII; a module's file name may not be). Standard output gets them in the
//   ANSI code page, standard error in the OEM code page, both read once at
//   start-up: MultiByteToWideChar from UTF-8, then WideCharToMultiByte without
//   flags or a replacement character of its own. Text that is all ASCII is
//   written as it is, since every code page keeps ASCII bytes unchanged. A
//   character that a write cuts in two (standard output goes out in blocks)
//   is completed by the next write.
// - Input is handed over as the bytes read, undecoded.
class WindowsStreams final : public StandardStreams {
 public:
  bool OpenInput() override;
  ReadResult ReadInput(char* buffer, std::size_t capacity) override;
  void GiveBackInput(std::size_t unconsumed) override;
  bool OpenOutput(DeviceKind& kind) override;
  std::int32_t WriteOutput(const char* bytes, std::size_t count) override;
  void WriteError(const char* bytes, std::size_t count) override;

 private:
  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  TextWriter output_writer_{nullptr, CP_ACP};
};

WindowsStreams process_streams;

bool IsUsable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The largest count one ReadFile or WriteFile call takes.
DWORD ChunkOf(std::size_t count) {
  constexpr std::size_t kMostPerCall = 1u << 30;
  return static_cast<DWORD>(count < kMostPerCall ? count : kMostPerCall);
}

// Writes all bytes to handle; 0 or the code of the failure.
std::int32_t WriteAll(HANDLE handle, const char* bytes, std::size_t count) {
  while (count != 0) {
    DWORD put = 0;
    if (!WriteFile(handle, bytes, ChunkOf(count), &put, nullptr)) {
      return static_cast<std::int32_t>(GetLastError());
    }
    if (put == 0) return ERROR_WRITE_FAULT;
    bytes += put;
    count -= put;
  }
  return 0;
}

bool IsAscii(const char* bytes, std::size_t count) {
  for (std::size_t index = 0; index < count; ++index) {
    if (static_cast<unsigned char>(bytes[index]) > 127) return false;
  }
  return true;
}

// How many bytes of text end in a whole UTF-8 character: a lead byte among
// the last three whose sequence runs past the end is cut off with what follows.
std::size_t WholeCharacters(const char* bytes, std::size_t count) {
  for (std::size_t back = 1; back <= 3 && back <= count; ++back) {
    const auto byte = static_cast<unsigned char>(bytes[count - back]);
    if (byte < 0x80) return count;
    if (byte < 0xC0) continue;  // a continuation byte
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    return length > back ? count - back : count;
  }
  return count;
}

std::int32_t TextWriter::Write(const char* bytes, std::size_t count) {
  if (carried_count_ == 0 && IsAscii(bytes, count)) return WriteAll(handle_, bytes, count);
  char piece[kPiece + sizeof carried_];
  do {
    std::size_t filled = carried_count_;
    std::memcpy(piece, carried_, filled);
    const std::size_t taken = count < kPiece ? count : kPiece;
    std::memcpy(piece + filled, bytes, taken);
    bytes += taken;
    count -= taken;
    filled += taken;
    const std::size_t whole = WholeCharacters(piece, filled);
    carried_count_ = filled - whole;
    std::memcpy(carried_, piece + whole, carried_count_);
    if (const std::int32_t code = WritePiece(piece, whole); code != 0) return code;
  } while (count != 0);
  return 0;
}

// A piece is at most kPiece + 3 bytes of UTF-8, and each byte gives at most
// one UTF-16 unit, so wide holds it; a unit gives at most 3 bytes in any code
// page (UTF-8's own included), so encoded holds the result. Neither call can
// then fail, and their results go unchecked: without MB_ERR_INVALID_CHARS a
// malformed sequence becomes U+FFFD, and a character the code page lacks its
// default character. A result of 0 would write nothing.
std::int32_t TextWriter::WritePiece(const char* bytes, std::size_t count) {
  if (count == 0) return 0;
  wchar_t wide[512];
  const int characters = MultiByteToWideChar(CP_UTF8, 0, bytes, static_cast<int>(count), wide,
                                             static_cast<int>(sizeof wide / sizeof wide[0]));
  char encoded[2048];
  const int length = WideCharToMultiByte(code_page_, 0, wide, characters, encoded,
                                         static_cast<int>(sizeof encoded), nullptr, nullptr);
  return WriteAll(handle_, encoded, static_cast<std::size_t>(length));
}

}  // namespace

StandardStreams& ProcessStreams() {
  return process_streams;
}

bool WindowsStreams::OpenInput() {
  input_ = GetStdHandle(STD_INPUT_HANDLE);
  return IsUsable(input_);
}

ReadResult WindowsStreams::ReadInput(char* buffer, std::size_t capacity) {
  DWORD got = 0;
  if (ReadFile(input_, buffer, ChunkOf(capacity), &got, nullptr)) return {got, 0};
  const DWORD error = GetLastError();
  if (error == ERROR_BROKEN_PIPE) return {0, 0};
  return {0, static_cast<std::int32_t>(error)};
}

void WindowsStreams::GiveBackInput(std::size_t unconsumed) {
  if (unconsumed == 0 || !IsUsable(input_) || GetFileType(input_) != FILE_TYPE_DISK) return;
  LARGE_INTEGER distance;
  distance.QuadPart = -static_cast<LONGLONG>(unconsumed);
  SetFilePointerEx(input_, distance, nullptr, FILE_CURRENT);
}

bool WindowsStreams::OpenOutput(DeviceKind& kind) {
  output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!IsUsable(output_)) return false;
  const DWORD type = GetFileType(output_);
  if (type == FILE_TYPE_UNKNOWN) {
    CloseHandle(output_);
    return false;
  }
  kind = type == FILE_TYPE_CHAR ? DeviceKind::kConsole : DeviceKind::kOther;
  output_writer_ = TextWriter(output_, ansi_code_page);
  return true;
}

std::int32_t WindowsStreams::WriteOutput(const char* bytes, std::size_t count) {
  return output_writer_.Write(bytes, count);
}

void WindowsStreams::WriteError(const char* bytes, std::size_t count) {
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!IsUsable(error)) return;
  TextWriter(error, oem_code_page).Write(bytes, count);
}

void PrepareStandardStreams() {
  ansi_code_page = GetACP();
  oem_code_page = GetOEMCP();
}

}  // namespace kvadrat::platform
