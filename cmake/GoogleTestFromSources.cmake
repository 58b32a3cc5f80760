# The machine's GoogleTest libraries are built for the host only. A cross
# build compiles the framework from the sources that Debian's googletest
# package installs; it then provides the same GTest:: targets as the host's.
set(KVADRAT_GOOGLETEST_SOURCES /usr/src/googletest
    CACHE PATH "GoogleTest sources, compiled for the target of a cross build")
if(NOT EXISTS ${KVADRAT_GOOGLETEST_SOURCES}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${KVADRAT_GOOGLETEST_SOURCES}: install googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
# WebAssembly threads need a page with cross-origin isolation; the tests need
# none.
if(EMSCRIPTEN)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${KVADRAT_GOOGLETEST_SOURCES} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
