# Cross build for 64-bit Windows with Debian's mingw-w64 compilers; the
# programs and tests run under wine64 in a wine prefix of the build folder's
# own.
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
set(kvadrat_mingw_target x86_64-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# Every program runs through cmake/wine.sh in the build folder's own prefix,
# whose server the test run's fixture starts and ends (tests/CMakeLists.txt).
set(KVADRAT_WINE_WIDTH 64)
set(KVADRAT_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
