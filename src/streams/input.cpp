#include "streams/input.h"

#include <cstdint>

#include "platform/standard_streams.h"
#include "failures/in_out_error.h"
#include "streams/in_out.h"

namespace kvadrat {

namespace {

// End of input is final once the stream has ended or once a byte 26 stands
// next: that byte is never consumed, so nothing from it on is read. A failed
// read, or input that cannot be opened, only makes that one read report end
// of input; its code is recorded and the next read tries the stream again.

constexpr int kEndOfInput = -1;
constexpr unsigned char kEndOfFileMark = 26;  // Ctrl+Z
constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kLastBlank = 32;
constexpr std::size_t kBufferCapacity = 4096;

struct InputState {
  char buffer[kBufferCapacity];
  std::size_t position = 0;  // next unconsumed byte
  std::size_t filled = 0;    // bytes of the last read
  bool opened = false;       // input is opened by the first read
  bool ended = false;        // end of input for good
};

InputState input;

// One read of the stream into the buffer; false when this read reports end
// of input.
bool FillBuffer() {
  platform::StandardStreams& streams = platform::Streams();
  if (!input.opened) {
    if (!streams.OpenInput()) {
      RecordInOutCode(kInputNotOpen);
      return false;
    }
    input.opened = true;
  }
  const platform::ReadResult result = streams.ReadInput(input.buffer, kBufferCapacity);
  if (result.error != 0) {
    RecordInOutCode(result.error);
    return false;
  }
  if (result.bytes == 0) {
    input.ended = true;
    return false;
  }
  input.position = 0;
  input.filled = result.bytes;
  return true;
}

// The next byte, consumed, or kEndOfInput.
int ReadByte() {
  if (input.ended) return kEndOfInput;
  if (input.position == input.filled && !FillBuffer()) return kEndOfInput;
  const auto byte = static_cast<unsigned char>(input.buffer[input.position]);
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

}  // namespace

bool SkipBlanks() {
  for (;;) {
    const int byte = ReadByte();
    if (byte == kEndOfInput) return true;
    if (byte > kLastBlank) {
      UnreadByte();
      return false;
    }
  }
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
  for (;;) {
    const int byte = ReadByte();
    if (byte == kEndOfInput || byte == kLineFeed) return;
  }
}

void CloseInput() {
  // Bytes before position are consumed, and every read before the last one
  // was consumed whole: only a read past the buffer's end refills it.
  platform::Streams().GiveBackInput(input.filled - input.position);
  input = InputState{};
}

}  // namespace kvadrat
