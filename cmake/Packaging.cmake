# Installing and packaging: the install rules of `cmake --install` and
# `make install`, and the CPack configuration of `make package`. The version
# and the one-line summary are project()'s.
#
# A Unix install is three components, all of them installed by default:
#   program   bin/kvadrat
#   manual    share/man/man1/kvadrat.1 and share/man/cs/man1/kvadrat.1 (Czech)
#   documents share/doc/kvadrat/README.md and LICENSE
# and a record of the folders it makes, for make uninstall.
# The Debian package holds the program and the component "debian", which
# `cmake --install` leaves out unless asked: the manual pages, README and
# the changelog compressed, the licence as the copyright file, and the
# package's lintian overrides.
#
# A Windows build installs kvadrat.exe, README.txt and LICENSE.txt side by
# side, and its package is the zip of them in one folder named as the zip.
#
# A web build installs the page's site (web/CMakeLists.txt: the page, the
# program's script and module, what the page takes from npm), with README.txt
# and LICENSE beside it; its package is the zip of them in one folder named as
# the zip.
#
# CPack installs without building: `make package` builds kvadrat and the
# texts first, and nothing else (CPack would otherwise build every target,
# the tests among them).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
# Folders made by an install get these modes whatever the umask, so that the
# packages' folders are the same for everyone who builds them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME kvadrat)
set(CPACK_PACKAGE_VENDOR "the kvadrat developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_STRIP_FILES ON)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_SOURCE_GENERATOR "")

if(WIN32)
  install(TARGETS kvadrat RUNTIME DESTINATION . COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/doc/README.txt ${PROJECT_BINARY_DIR}/doc/LICENSE.txt
          DESTINATION . COMPONENT documents)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(CPACK_SYSTEM_NAME win64)
  else()
    set(CPACK_SYSTEM_NAME win32)
  endif()
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
elseif(EMSCRIPTEN)
  install(DIRECTORY ${KVADRAT_SITE}/ DESTINATION . COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/web/README.txt ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION . COMPONENT documents)

  set(CPACK_GENERATOR ZIP)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
  set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-web)
else()
  # Before the first file: the folders the install makes, for make uninstall
  # (cmake/Uninstall.cmake). Of no component, so in no package.
  set(install_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1
                      ${CMAKE_INSTALL_MANDIR}/cs/man1 ${CMAKE_INSTALL_DOCDIR})
  install(CODE "
    set(KVADRAT_INSTALL_FOLDERS \"${install_folders}\")
    set(KVADRAT_BUILD_FOLDER \"${PROJECT_BINARY_DIR}\")
    include(\"${PROJECT_SOURCE_DIR}/cmake/Uninstall.cmake\")")
  install(TARGETS kvadrat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)
  # A stripped program keeps no section that only the build needed: strip
  # leaves the compilers' names (.comment) and the notes of the section
  # .note, which Debian's packaging tools remove too.
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/kvadrat\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()" COMPONENT program)
  install(FILES ${PROJECT_BINARY_DIR}/doc/kvadrat.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT manual)
  install(FILES ${PROJECT_BINARY_DIR}/doc/kvadrat.cs.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1 RENAME kvadrat.1 COMPONENT manual)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT documents)

  install(FILES ${PROJECT_BINARY_DIR}/doc/debian/kvadrat.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/doc/debian/kvadrat.cs.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/cs/man1 RENAME kvadrat.1.gz
          COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_BINARY_DIR}/doc/debian/README.md.gz
                ${PROJECT_BINARY_DIR}/doc/debian/changelog.gz ${PROJECT_BINARY_DIR}/doc/copyright
          DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME kvadrat
          COMPONENT debian EXCLUDE_FROM_ALL)

  # One package of the components "program" and "debian", under /usr.
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_COMPONENTS_ALL program debian)
  set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_NAME kvadrat)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER
      "the kvadrat developers <maintainers@users.noreply.c-seed-3e67eb66.example>")
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  # The program is linked statically (src/CMakeLists.txt; the reason stands
  # in doc/lintian-overrides): no Depends field, and no search for the
  # libraries it would load.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
  # No double quotes: CPack does not carry them into the control file.
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [[
kvadrat asks for the coefficients a, b and c of a*x^2 + b*x + c = 0 at a
Czech prompt, reads them from standard input and writes the real or complex
roots with three decimals, or that no x or every x solves the equation. It
computes in the x87 80-bit extended format, and the same input always gives
the same bytes out; its lines end with CR LF.]])
endif()

include(CPack)
