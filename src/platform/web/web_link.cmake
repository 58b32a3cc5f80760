# How every program of the web build is linked: the host (web_host.js) and
# the start under Node.js (node_start.js) go into each program's script,
# kvadrat.js beside kvadrat.wasm, and so on. Included by src/CMakeLists.txt.
set(web_folder ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)

# The numbers of host.h's answers and traps, for web_host.js: host.h is their
# one home. Each enumerator kHostName = N there is kvadratHost.name (its first
# letter lowered) here, in a library made again whenever host.h changes.
file(READ ${web_folder}/host.h host_header)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_folder}/host.h)
string(REGEX MATCHALL "kHost[A-Za-z]+ = -?[0-9]+" host_enumerators "${host_header}")
set(HOST_NUMBERS "")
foreach(enumerator IN LISTS host_enumerators)
  string(REGEX REPLACE "^kHost(.).*" "\\1" first "${enumerator}")
  string(REGEX REPLACE "^kHost.([A-Za-z]*) = (-?[0-9]+)$" "\\1: \\2" rest "${enumerator}")
  string(TOLOWER "${first}" first)
  string(APPEND HOST_NUMBERS "    ${first}${rest},\n")
endforeach()
set(host_numbers ${CMAKE_CURRENT_BINARY_DIR}/host_numbers.js)
file(CONFIGURE OUTPUT ${host_numbers} @ONLY CONTENT
"// Made by web_link.cmake from host.h, whose numbers these are.
mergeInto(LibraryManager.library, {
  $kvadratHost: {
@HOST_NUMBERS@  },
});
")

target_link_options(kvadrat_platform INTERFACE
  # One factory, createKvadrat, that a page calls for each run.
  "SHELL:-s MODULARIZE=1"
  "SHELL:-s EXPORT_NAME=createKvadrat"
  "SHELL:-s ENVIRONMENT=web,node"
  # The memory grows up to the engine's limit; an allocation beyond it fails
  # instead of ending the program, and becomes EOutOfMemory.
  "SHELL:-s ALLOW_MEMORY_GROWTH=1"
  "SHELL:-s ABORTING_MALLOC=0"
  # A program whose main returns (the unit tests) ends the process with its
  # status.
  "SHELL:-s EXIT_RUNTIME=1"
  # The linked module is optimised again, but without inlining: the optimiser
  # would inline functions whatever the compiler was told, and a failure's
  # location is in the caller of the function that asks for its caller's
  # return address (code_address.h), which must stay a function of its own.
  -O2
  "SHELL:-s BINARYEN_EXTRA_PASSES=--always-inline-max-function-size=0,--flexible-inline-max-function-size=0,--one-caller-inline-max-function-size=0"
  "SHELL:--js-library ${host_numbers}"
  "SHELL:--js-library ${web_folder}/code_location.js"
  "SHELL:--js-library ${web_folder}/web_host.js"
  "SHELL:--extern-post-js ${web_folder}/node_start.js"
  # The module keeps no names, and the engines show none; the names of its
  # functions by index go to a file beside the script (kvadrat.js.symbols,
  # a line INDEX:NAME each), for the tests that place a location in the
  # function that raised. The module's bytes are the same with it or not.
  --emit-symbol-map)
set_property(TARGET kvadrat_platform APPEND PROPERTY INTERFACE_LINK_DEPENDS
  ${host_numbers} ${web_folder}/code_location.js ${web_folder}/web_host.js
  ${web_folder}/node_start.js)

# What a program that runs on the page adds (web/CMakeLists.txt links kvadrat
# and the benchmarks' baseline with it): a read waits for the terminal
# without blocking the page. The module's stack is put aside and taken up
# again when a line arrives (Asyncify); only the read and the fault guard,
# which runs the reading dialogue, can put it aside. Under Node.js a read
# waits in the system instead, so the test programs, which run there alone,
# do without it: it makes every function that may be on the stack of a read
# larger and slower.
set(KVADRAT_PAGE_LINK_OPTIONS
  "SHELL:-s ASYNCIFY=1"
  "SHELL:-s ASYNCIFY_IMPORTS=[kvadrat_host_read_input,kvadrat_host_run_guarded]"
  PARENT_SCOPE)
