#include "streams/output.h"

#include <cstring>

#include "decimal/render_fixed.h"
#include "failures/in_out_error.h"
#include "platform/standard_streams.h"
#include "streams/in_out.h"

namespace kvadrat {

namespace {

struct OutputStream {
  bool open = false;
  platform::DeviceKind kind = platform::DeviceKind::kOther;
  std::size_t fill = 0;
  char buffer[kOutputBufferSize];
};

OutputStream output;

// The first write opens the stream; a failed opening drops the write, and the
// next one tries again.
bool EnsureOpen() {
  if (output.open) return true;
  if (!platform::Streams().OpenOutput(output.kind)) {
    RecordInOutCode(kInOutOutputNotOpen);
    return false;
  }
  output.open = true;
  return true;
}

// Writes the buffered bytes in one call; the buffer is empty afterwards
// whether or not the call succeeded. Returns false on failure.
bool WriteOut() {
  const std::size_t fill = output.fill;
  output.fill = 0;
  if (fill == 0) return true;
  const std::int32_t code = platform::Streams().WriteOutput(output.buffer, fill);
  if (code == 0) return true;
  RecordInOutCode(code);
  return false;
}

// Bytes go into the buffer in order; a buffer that fills is written out at
// once, so it is never left full. When that write fails, the rest of the
// append is dropped.
void Append(const char* bytes, std::size_t count) {
  if (!EnsureOpen()) return;
  while (count != 0) {
    const std::size_t room = kOutputBufferSize - output.fill;
    const std::size_t part = count < room ? count : room;
    std::memcpy(output.buffer + output.fill, bytes, part);
    output.fill += part;
    bytes += part;
    count -= part;
    if (output.fill == kOutputBufferSize && !WriteOut()) return;
  }
}

}  // namespace

void WriteText(std::string_view text) {
  Append(text.data(), text.size());
}

void WriteFixed(Extended value, int width, int decimals) {
  char text[kMaxRenderedLength];
  Append(text, RenderFixed(value, width, decimals, text));
}

void WriteLineEnd() {
  Append("\r\n", 2);
  FlushOutput();
}

void FlushOutput() {
  if (output.open && output.kind == platform::DeviceKind::kConsole) WriteOut();
}

void WriteOutBufferedOutput() {
  if (output.open) WriteOut();
}

void CloseOutput() {
  WriteOutBufferedOutput();
  output = OutputStream{};
}

}  // namespace kvadrat
