# Cross build for 64-bit Windows with Debian's mingw-w64 compilers; the
# programs and tests run under wine64 in a wine prefix of the build folder's
# own.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(kvadrat_mingw_target x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Every program runs through cmake/wine_run.sh, which keeps the prefix and a
# wine server for the whole build folder.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh ${CMAKE_BINARY_DIR}/wine-prefix)
