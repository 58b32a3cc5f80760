// Standard input as the coefficient reader sees it: a stream of bytes read
// through one buffer and consumed strictly in order, blanks, tokens of at most
// 64 bytes, byte 26 as the end of input, and the skip of the rest of a line.
// Nothing here raises: a failed read is recorded as the pending I/O code.
#pragma once

#include <cstddef>
#include <string_view>

namespace kvadrat {

inline constexpr std::size_t kMaxTokenLength = 64;

// A token's bytes, valid until the next read.
struct Token {
  char text[kMaxTokenLength];
  std::size_t length = 0;
  std::string_view View() const { return {text, length}; }
};

// Consumes bytes 0 to 32; returns true at end of input, false with the first
// byte of 33 or more left unconsumed.
bool SkipBlanks();

// Collects the token that starts at the next byte, which is not a blank:
// bytes of 33 or more, at most kMaxTokenLength of them. A blank ends it and
// stays unconsumed; after the last byte that fits nothing more is read, so
// the rest of a longer run becomes the next token.
Token ReadToken();

// Discards input up to and including the next LF, or up to end of input.
void SkipLine();

// Whether bytes of a line have been consumed and its LF not yet: false at the
// start and right after a line's end.
bool WithinLine();

// The end of the program's use of standard input: the bytes read but not
// consumed (one put back after a token, a byte 26 that ended input and all
// after it) are handed back to the stream, which leaves them for whoever
// reads next where it can, and the reader forgets its buffer and state, as at
// start-up (tests that run the dialogue several times close it between runs).
// The descriptor itself stays open.
void CloseInput();

}  // namespace kvadrat
