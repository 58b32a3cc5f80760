// emscripten 3.1.6's C++ library lacks std::bit_cast, although its compiler
// has the built-in that the standard's is made of. Included before every
// C++ file of the web build (cmake/emscripten.cmake).
#pragma once

#ifdef __cplusplus
#include <bit>

#ifndef __cpp_lib_bit_cast
namespace std {

template <class To, class From>
[[nodiscard]] constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
#endif
