# Cross build for 64-bit Arm Linux with Debian's cross compilers; the programs
# and tests run under qemu-user with the cross libraries as their root.
#   cmake -S . -B build-aarch64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(kvadrat_target_root /usr/aarch64-linux-gnu)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# qemu-user does not pass on an address-space limit (RLIMIT_AS) that a program
# sets itself, as it would bind the emulator too; -R gives every emulated
# program an address space of a fixed size instead, so that a program can
# still run out of memory for real.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${kvadrat_target_root} -R 4G)

# Libraries and headers only from the target's root; programs from the host.
set(CMAKE_FIND_ROOT_PATH ${kvadrat_target_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
