# What both Windows cross builds share, included by their toolchain files
# after they set kvadrat_mingw_target (the compilers' prefix, which is also
# the folder of the target's libraries and headers): Debian's mingw-w64
# compilers of the posix thread variant (GoogleTest needs std::mutex).
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${kvadrat_mingw_target}-gcc-posix)
set(CMAKE_CXX_COMPILER ${kvadrat_mingw_target}-g++-posix)
set(CMAKE_RC_COMPILER ${kvadrat_mingw_target}-windres)

# Libraries and headers only from the target's root; programs from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${kvadrat_mingw_target})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
