# The folders a Unix install made, and `make uninstall`, which removes that
# install again. One file, so that the record's form is written once.
#
# Included by the install before its first file (cmake/Packaging.cmake, with
# KVADRAT_INSTALL_FOLDERS the folders it installs into and
# KVADRAT_BUILD_FOLDER the build), it records in the build's
# install_folders.txt the folders that are not there yet and that the install
# will make: each of those folders and each of their parents that is missing.
# The record's first line is where the install goes, DESTDIR and the prefix
# together; the folders follow, one a line. An install to the same place
# keeps the folders an earlier one recorded, where they are still there.
#
# Run as a script (cmake -DBUILD_FOLDER=build -DPREFIX=/usr/local -P
# cmake/Uninstall.cmake, DESTDIR in the environment), it removes each file of
# the build's install_manifest.txt, which CMake writes with the prefix and
# without DESTDIR, from under DESTDIR, and then each folder of the record
# that is empty, deepest first, where the record is of the same place. A
# folder the install did not make is kept, empty or not, and so is one that
# holds anything else. A manifest of another prefix removes nothing.
cmake_minimum_required(VERSION 3.25)

set(record_name install_folders.txt)

if(DEFINED KVADRAT_INSTALL_FOLDERS)
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  cmake_path(NORMAL_PATH root)
  set(record "${KVADRAT_BUILD_FOLDER}/${record_name}")
  set(made "")
  if(EXISTS "${record}")
    file(STRINGS "${record}" lines)
    list(POP_FRONT lines recorded_root)
    if(recorded_root STREQUAL root)
      foreach(folder IN LISTS lines)
        if(IS_DIRECTORY "${folder}")
          list(APPEND made "${folder}")
        endif()
      endforeach()
    endif()
  endif()
  foreach(folder IN LISTS KVADRAT_INSTALL_FOLDERS)
    if(IS_ABSOLUTE "${folder}")
      set(path "$ENV{DESTDIR}${folder}")
    else()
      set(path "${root}/${folder}")
    endif()
    cmake_path(NORMAL_PATH path)
    # The parent of "/" is "/" itself, which is there.
    while(NOT path STREQUAL "" AND NOT EXISTS "${path}" AND NOT IS_SYMLINK "${path}")
      list(APPEND made "${path}")
      cmake_path(GET path PARENT_PATH path)
    endwhile()
  endforeach()
  list(REMOVE_DUPLICATES made)
  list(PREPEND made "${root}")
  list(JOIN made "\n" text)
  file(WRITE "${record}" "${text}\n")
  return()
endif()

foreach(variable BUILD_FOLDER PREFIX)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "Run as cmake -DBUILD_FOLDER=build -DPREFIX=/usr/local -P ${CMAKE_SCRIPT_MODE_FILE}")
  endif()
endforeach()

set(manifest "${BUILD_FOLDER}/install_manifest.txt")
if(NOT EXISTS "${manifest}")
  message(FATAL_ERROR "Nothing to uninstall: ${manifest} is missing (make install writes it).")
endif()
set(prefix "${PREFIX}/")
cmake_path(NORMAL_PATH prefix)
file(STRINGS "${manifest}" files)
foreach(file IN LISTS files)
  cmake_path(NORMAL_PATH file OUTPUT_VARIABLE normal)
  string(FIND "${normal}" "${prefix}" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${manifest} lists ${file}, which is not under the prefix ${PREFIX}: "
                        "the last install had another PREFIX, and make uninstall takes the same. "
                        "Nothing was removed.")
  endif()
endforeach()

foreach(file IN LISTS files)
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing: ${path}")
    file(REMOVE "${path}")
  else()
    message(STATUS "Not there: ${path}")
  endif()
endforeach()

set(root "$ENV{DESTDIR}${PREFIX}")
cmake_path(NORMAL_PATH root)
set(record "${BUILD_FOLDER}/${record_name}")
if(EXISTS "${record}")
  file(STRINGS "${record}" folders)
  list(POP_FRONT folders recorded_root)
  if(recorded_root STREQUAL root)
    # A folder's path is longer than its parent's: the longest first.
    set(by_length "")
    foreach(folder IN LISTS folders)
      string(LENGTH "${folder}" length)
      math(EXPR key "100000 + ${length}")
      list(APPEND by_length "${key} ${folder}")
    endforeach()
    list(SORT by_length ORDER DESCENDING)
    foreach(entry IN LISTS by_length)
      string(SUBSTRING "${entry}" 7 -1 folder)
      if(NOT IS_DIRECTORY "${folder}")
        continue()
      endif()
      # rmdir removes a folder only when it is empty.
      execute_process(COMMAND rmdir -- "${folder}" RESULT_VARIABLE status ERROR_QUIET)
      if(status EQUAL 0)
        message(STATUS "Removing: ${folder}/")
      else()
        message(STATUS "Keeping: ${folder}/ (not empty)")
      endif()
    endforeach()
    file(REMOVE "${record}")
  endif()
endif()
