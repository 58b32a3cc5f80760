#include "streams/input.h"

#include <cstdint>

#include "failures/in_out_error.h"
#include "platform/standard_streams.h"
#include "streams/byte_search.h"
#include "streams/in_out.h"

namespace kvadrat {

namespace {

// End of input is final once the stream has ended or once a byte 26 stands
// next: that byte is never consumed, so nothing from it on is read. A failed
// read, or input that cannot be opened, only makes that one read report end
// of input; its code is recorded and the next read tries the stream again.

constexpr int kEndOfInput = -1;
constexpr int kBufferEnd = -2;

// Long runs of blanks and long lines are searched a buffer at a time, so a
// read of this size serves them at the speed of reading the bytes. A terminal
// hands over one line per read whatever the size asked for. The buffer sits
// in zero-filled static memory, which takes no room in the process until a
// read fills it, and only as far as the read fills it.
constexpr std::size_t kBufferCapacity = 128 * 1024;

char buffer[kBufferCapacity];

// The reader's state; the buffer lies apart, so that resetting the state
// does not rewrite the buffer.
struct InputState {
  std::size_t position = 0;  // next unconsumed byte
  std::size_t filled = 0;    // bytes of the last read
  bool opened = false;       // input is opened by the first read
  bool ended = false;        // end of input for good
  // The last byte of the read before the last one, all of which was
  // consumed; an LF before the first read.
  char before_last_read = kLineFeed;
};

InputState input;

// One read of the stream into the buffer; false when this read reports end
// of input.
bool FillBuffer() {
  platform::StandardStreams& streams = platform::Streams();
  if (!input.opened) {
    if (!streams.OpenInput()) {
      RecordInOutCode(kInOutInputNotOpen);
      return false;
    }
    input.opened = true;
  }
  const platform::ReadResult result = streams.ReadInput(buffer, kBufferCapacity);
  if (result.error != 0) {
    RecordInOutCode(result.error);
    return false;
  }
  if (result.bytes == 0) {
    input.ended = true;
    return false;
  }
  if (input.filled != 0) input.before_last_read = buffer[input.filled - 1];
  input.position = 0;
  input.filled = result.bytes;
  return true;
}

// Whether unconsumed bytes stand in the buffer, after a read if there were
// none; false when this read reports end of input.
bool BytesAvailable() {
  if (input.ended) return false;
  return input.position != input.filled || FillBuffer();
}

// The next byte, consumed, or kEndOfInput.
int ReadByte() {
  if (!BytesAvailable()) return kEndOfInput;
  const auto byte = static_cast<unsigned char>(buffer[input.position]);
  if (byte == kEndOfFileMark) {
    input.ended = true;
    return kEndOfInput;
  }
  ++input.position;
  return byte;
}

// Puts back the byte that ReadByte has just returned; it is still in the
// buffer, since only a read past the buffer's end refills it.
void UnreadByte() {
  --input.position;
}

// Moves to stop, where a search of the unconsumed bytes ended, and returns
// the byte that stands there, unconsumed: kBufferEnd when the search found
// nothing before the buffer's end, kEndOfInput at a byte 26.
int StopAt(const char* stop) {
  input.position = static_cast<std::size_t>(stop - buffer);
  if (input.position == input.filled) return kBufferEnd;
  const auto byte = static_cast<unsigned char>(*stop);
  if (byte == kEndOfFileMark) {
    input.ended = true;
    return kEndOfInput;
  }
  return byte;
}

}  // namespace

bool SkipBlanks() {
  while (BytesAvailable()) {
    if (StopAt(FindBlankEnd(buffer + input.position, buffer + input.filled)) > kLastBlank)
      return false;
  }
  return true;
}

Token ReadToken() {
  Token token;
  while (token.length < kMaxTokenLength) {
    const int byte = ReadByte();
    if (byte == kEndOfInput) break;
    if (byte <= kLastBlank) {
      UnreadByte();
      break;
    }
    token.text[token.length++] = static_cast<char>(byte);
  }
  return token;
}

void SkipLine() {
  while (BytesAvailable()) {
    if (StopAt(FindLineEnd(buffer + input.position, buffer + input.filled)) == kLineFeed) {
      ++input.position;
      return;
    }
  }
}

bool WithinLine() {
  const char last = input.position != 0 ? buffer[input.position - 1] : input.before_last_read;
  return last != kLineFeed;
}

void CloseInput() {
  // Bytes before position are consumed, and every read before the last one
  // was consumed whole: only a read past the buffer's end refills it.
  platform::Streams().GiveBackInput(input.filled - input.position);
  input = InputState{};
}

}  // namespace kvadrat
