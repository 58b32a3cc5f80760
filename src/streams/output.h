// Standard output as the program writes it: texts and numbers are appended to
// a buffer of kOutputBufferSize bytes, which leaves the process when it fills,
// on a flush request when standard output is a console, and when the stream is
// closed at the end.
// Nothing here raises: a failure is recorded as the pending I/O code.
#pragma once

#include <cstddef>
#include <string_view>

#include "arithmetic/extended.h"

namespace kvadrat {

inline constexpr std::size_t kOutputBufferSize = 128;

// Appends the text's bytes; the texts the program writes are ASCII.
void WriteText(std::string_view text);

// Appends value rendered in fixed-point notation (see decimal/render_fixed.h).
void WriteFixed(Extended value, int width, int decimals);

// Appends CR LF, then makes a flush request.
void WriteLineEnd();

// Writes the buffered bytes out when standard output is a console.
void FlushOutput();

// Writes out what the buffer holds, whatever the device, and closes the
// stream: the next write opens it again, as at start-up. A failure is
// recorded like any other.
void CloseOutput();

// Writes out what the buffer holds, whatever the device; the stream stays open.
void WriteOutBufferedOutput();

}  // namespace kvadrat
