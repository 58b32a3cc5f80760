# Reads every include of the program's rooms against the rooms each may use:
#   cmake -DROOT=<src> -DRULES="room:reachable,rooms room:..." -P CheckRoomIncludes.cmake
# A file of room R may include "R/..." and "S/..." for each room S that R
# reaches; in the platform room, a file of an operating system's folder
# (platform/posix/) may include only the shared headers and its own folder's.
# Every include that names a file of the program must name it from the root,
# as "room/header.h": a path with "." or ".." in it, or a bare file name (which
# the compiler would look for beside the including file), is refused, as is
# one that names no file. Quotes are kept for the program's own headers; angle
# brackets that start with a room are read too, since the root is an include
# folder. Every refusal is listed, then the check fails.
cmake_minimum_required(VERSION 3.25)

string(REPLACE " " ";" rules "${RULES}")
set(rooms)
foreach(rule IN LISTS rules)
  string(REGEX MATCH "^([a-z_]+):(.*)$" matched "${rule}")
  set(room ${CMAKE_MATCH_1})
  string(REPLACE "," ";" reachable "${CMAKE_MATCH_2}")
  list(APPEND rooms ${room})
  set(allowed_${room} ${room} ${reachable})
endforeach()

set(refusals)
foreach(room IN LISTS rooms)
  file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/${room}/*.h ${ROOT}/${room}/*.cpp)
  foreach(file IN LISTS files)
    get_filename_component(folder ${file} DIRECTORY)
    file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]" matched "${line}")
      set(included ${CMAKE_MATCH_1})
      string(REGEX MATCH "^[^/]+" first "${included}")
      # Quotes always name a file of the program; angle brackets do when they
      # start with a room.
      if(NOT line MATCHES "#[ \t]*include[ \t]*\"" AND NOT first IN_LIST rooms)
        continue()
      endif()
      set(why "")
      set(system_folder "")
      if(included MATCHES "^platform/([^/]+)/")
        set(system_folder "platform/${CMAKE_MATCH_1}")
      endif()
      if(included MATCHES "(^|/)\\.\\.?(/|$)" OR NOT included MATCHES "/")
        set(why "is not named from the root as \"room/header.h\"")
      elseif(NOT first IN_LIST rooms OR NOT EXISTS ${ROOT}/${included})
        set(why "names no file of the program")
      elseif(NOT first IN_LIST allowed_${room})
        string(REPLACE ";" ", " allowed "${allowed_${room}}")
        set(why "is against the arrows: ${room} may include only ${allowed}")
      elseif(system_folder AND NOT folder STREQUAL system_folder)
        set(why "belongs to another operating system's folder")
      endif()
      if(why)
        list(APPEND refusals "src/${file}: #include \"${included}\" ${why}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(refusals)
  list(JOIN refusals "\n" text)
  message(FATAL_ERROR "Room includes refused:\n${text}")
endif()
