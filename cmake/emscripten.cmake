# The web build: WebAssembly through Debian's emscripten (em++ 3.1.x), with
# the toolchain file that package installs. Every C++ file of the build,
# GoogleTest's included, is compiled with C++ exceptions, which emscripten
# leaves out unless asked, and with std::bit_cast, which its C++ library
# lacks; programs are run under Node.js.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_CXX_FLAGS_INIT "-fexceptions -include ${CMAKE_CURRENT_LIST_DIR}/emscripten_bit_cast.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
