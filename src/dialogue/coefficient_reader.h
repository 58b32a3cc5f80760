// Reading the coefficients from standard input: blanks, tokens of at most 64
// bytes, the number syntax and its value in extended precision, byte 26 as the
// end of input, and the skip of the rest of a line.
#pragma once

#include <string_view>

#include "solver/extended.h"

namespace kvadrat {

inline constexpr std::size_t kMaxTokenLength = 64;

struct ParsedNumber {
  Extended value;
  bool valid;
};

// The value of one token's text. An invalid text gives valid == false and a
// zero value. A scaled magnitude beyond the extended range faults (overflow).
ParsedNumber ParseNumber(std::string_view text);

// Reads one number. At end of input yields 0 and records nothing; an invalid
// token records code 106 and yields 0.
Extended ReadCoefficient();

// Consumes bytes 0 to 32; returns true at end of input, false with the first
// byte of 33 or more left unconsumed.
bool SkipBlanks();

// Discards input up to and including the next LF, or up to end of input.
void SkipLine();

// Closes standard input at the end of the program: the reader forgets its
// state, as at start-up (tests that run the dialogue several times use it
// too); the descriptor itself stays open.
void CloseInput();

}  // namespace kvadrat
