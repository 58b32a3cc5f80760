// Code addresses: where in the program's code a failure arose. The compiler
// gives them (GCC's and clang's builtins), the same on every operating
// system.
#pragma once

#include <cstdint>

// The return address of the function this stands in: the code address in its
// caller right after the call. The function must not be inlined, and its call
// must not become a jump (the libraries are built without sibling calls).
#define KVADRAT_RETURN_ADDRESS() reinterpret_cast<std::uintptr_t>(__builtin_return_address(0))

namespace kvadrat {

// The code address right after the call of this function: a location in the
// caller itself.
std::uintptr_t CodeAddressHere();

}  // namespace kvadrat
