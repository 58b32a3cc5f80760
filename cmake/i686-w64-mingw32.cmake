# Cross build for 32-bit Windows (x86) with Debian's mingw-w64 compilers (the
# posix thread variant: GoogleTest needs std::mutex). Its programs cannot run
# on this machine: the tests run under wine32 in an emulated x86-64 machine
# (tests/win32/machine.sh), where tests/win32/in_machine.sh has set up wine
# for them.
#   cmake -S . -B build-windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/i686-w64-mingw32.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(kvadrat_target_root /usr/i686-w64-mingw32)
set(CMAKE_C_COMPILER i686-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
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
# Each run is wine's loader alone, with no script around it: every process
# start costs seconds in the emulated machine. The prefix, the wine server and
# its services are in_machine.sh's, up for the whole test run.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/lib/wine/wine)
# The unit tests run as one program, in one start of wine, not one start for
# each case.
set(KVADRAT_UNIT_TESTS_IN_ONE_RUN ON)

# Libraries and headers only from the target's root; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${kvadrat_target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
