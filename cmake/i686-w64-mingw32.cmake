# Cross build for 32-bit Windows (x86) with Debian's mingw-w64 compilers. Its
# programs cannot run on this machine: the tests run under wine32 in an
# emulated x86-64 machine (tests/windows32/machine.sh), in the prefix made
# with the machine.
#   cmake -S . -B build-windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
set(kvadrat_mingw_target i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)

# The processor is one that 32-bit Windows 8 and later require: x86 with SSE2
# (the byte search compares sixteen bytes at once). The compiler's default is
# a plain i686. Floating-point arithmetic stays the x87 unit's.
set(CMAKE_C_FLAGS_INIT -msse2)
set(CMAKE_CXX_FLAGS_INIT -msse2)
# The programs carry no debugging information in their images: the unit
# tests' image with it spans 16 MiB, and under wine32 such a program was
# placed away from its preferred address and then died in its first TLS
# callback, called at the address it would have had at its preferred place.
set(CMAKE_EXE_LINKER_FLAGS_INIT -Wl,--strip-debug)
# The programs run through cmake/wine.sh, as the 64-bit build's do, in the
# prefix that the machine's image keeps (a new one takes minutes there).
set(KVADRAT_WINE_WIDTH 32)
set(KVADRAT_WINE_PREFIX /var/lib/kvadrat/wine-prefix)
include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
# Every start of a program costs seconds in the emulated machine: the unit
# tests run in this many starts of wine (tests/CMakeLists.txt), not one start
# for each case.
set(KVADRAT_UNIT_TEST_SHARDS 4)
# The emulator of that machine, for the tests whose results depend on what it
# does differently from the processor (tests/support/target.cmake).
set(KVADRAT_EMULATED_MACHINE "QEMU (software emulation)")
