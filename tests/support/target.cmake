# What the tests know of the programs under test, from the build that makes
# them; support/capabilities.h answers each test's question from these facts.
#   KVADRAT_TARGET_PLATFORM          the platform layer: posix, windows or web
#   KVADRAT_TARGET_PROCESSOR         the processor the programs are built for
#                                    (wasm32 for the web)
#   KVADRAT_TARGET_LAUNCHED          ON where the build starts its programs
#                                    through its emulator's command
#   KVADRAT_TARGET_EMULATED_MACHINE  the emulator of the machine the tests run
#                                    in, where the toolchain file names one
#                                    (KVADRAT_EMULATED_MACHINE); empty elsewhere
#   KVADRAT_TARGET_SANITIZERS        ON where the programs carry the
#                                    sanitizers' runtime
#   KVADRAT_TARGET_SYMBOL_LISTER     the toolchain's nm, which lists the
#                                    programs' symbols; empty where they keep
#                                    no names (the web build's module)
#   KVADRAT_TARGET_SYMBOL_MAP        ON where each program's functions are
#                                    named in a map beside it instead
#                                    (SCRIPT.symbols, a line INDEX:NAME each;
#                                    the web build)
#   KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS
#                                    ON where a code location is the offset
#                                    in the program's module where a
#                                    function's code begins, as the escape
#                                    text shows it (the web build)
# A build sets them for its own tests (kvadrat_target_facts); the end-to-end
# tests built for the host get them from the cross build (kvadrat_target_cache_args).
set(kvadrat_target_facts PLATFORM PROCESSOR LAUNCHED EMULATED_MACHINE SANITIZERS SYMBOL_LISTER
    SYMBOL_MAP LOCATIONS_ARE_FUNCTION_STARTS)

macro(kvadrat_target_facts)
  set(KVADRAT_TARGET_PLATFORM ${KVADRAT_PLATFORM})
  if(KVADRAT_PLATFORM STREQUAL "web")
    set(KVADRAT_TARGET_PROCESSOR wasm32)
    set(KVADRAT_TARGET_SYMBOL_LISTER "")
    set(KVADRAT_TARGET_SYMBOL_MAP ON)
    set(KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS ON)
  else()
    set(KVADRAT_TARGET_PROCESSOR ${CMAKE_SYSTEM_PROCESSOR})
    set(KVADRAT_TARGET_SYMBOL_LISTER ${CMAKE_NM})
    set(KVADRAT_TARGET_SYMBOL_MAP OFF)
    set(KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS OFF)
  endif()
  if(CMAKE_CROSSCOMPILING_EMULATOR)
    set(KVADRAT_TARGET_LAUNCHED ON)
  else()
    set(KVADRAT_TARGET_LAUNCHED OFF)
  endif()
  set(KVADRAT_TARGET_EMULATED_MACHINE "${KVADRAT_EMULATED_MACHINE}")
  set(KVADRAT_TARGET_SANITIZERS ${KVADRAT_SANITIZE})
endmacro()

# Sets variable to the facts as initial cache entries of another project.
function(kvadrat_target_cache_args variable)
  set(arguments "")
  foreach(fact ${kvadrat_target_facts})
    list(APPEND arguments "-DKVADRAT_TARGET_${fact}:STRING=${KVADRAT_TARGET_${fact}}")
  endforeach()
  set(${variable} ${arguments} PARENT_SCOPE)
endfunction()

# The facts as compile definitions of target, for support/capabilities.h.
function(kvadrat_target_definitions target)
  target_compile_definitions(${target} PRIVATE
    KVADRAT_TARGET_PLATFORM="${KVADRAT_TARGET_PLATFORM}"
    KVADRAT_TARGET_PROCESSOR="${KVADRAT_TARGET_PROCESSOR}"
    KVADRAT_TARGET_LAUNCHED=$<BOOL:${KVADRAT_TARGET_LAUNCHED}>
    KVADRAT_TARGET_EMULATED_MACHINE="${KVADRAT_TARGET_EMULATED_MACHINE}"
    KVADRAT_TARGET_SANITIZERS=$<BOOL:${KVADRAT_TARGET_SANITIZERS}>
    KVADRAT_TARGET_SYMBOL_LISTER="${KVADRAT_TARGET_SYMBOL_LISTER}"
    KVADRAT_TARGET_SYMBOL_MAP=$<BOOL:${KVADRAT_TARGET_SYMBOL_MAP}>
    KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS=$<BOOL:${KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS}>)
endfunction()
