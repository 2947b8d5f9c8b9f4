# What `cmake --install` puts beside the programs and manual pages, and the
# Debian package that `cpack -G DEB` builds from it in the build folder.
include(GNUInstallDirs)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Who answers for the package: its Maintainer field, the changelog's
# signature and the copyright file's contact.
set(ROTAPLAN_MAINTAINER "The Restwise developers <maintainers@users.noreply.c-seed-db83db03.example>"
    CACHE STRING "The package's maintainer: NAME <ADDRESS>")

set(CPACK_PACKAGE_NAME restwise)
set(CPACK_PACKAGE_VENDOR "The Restwise developers")
set(CPACK_PACKAGE_CONTACT "${ROTAPLAN_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROTAPLAN_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Planning of operator runs and days off for transit agencies")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
# The first Debian revision of the version: the package is not native, and
# its changelog is changelog.Debian.gz.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# Depends: the run-time libraries the programs are linked with (ncursesw
# and the C library), as dpkg-shlibdeps finds them, and those loaded when
# they are first needed, each at the version of the newest function called:
# libcups, when the interactive programs print to a queue, and libzip and
# expat, when rotaplan reads a workbook.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcups2 (>= 1.7.0), libzip4 (>= 1.0), libexpat1 (>= 2.0.1)")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rotaplan4 and rotaplan5 plan the weekly runs of transit operators with 4 or\n 5 working days and print the result; rotaplan works out many weeks at once.")

# The copyright file in Debian's machine-readable form, the license's text
# as its paragraph (blank lines as " ."), and the Debian changelog, both in
# the doc folder, the changelog compressed as Debian keeps it.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE license_lines)
set(ROTAPLAN_LICENSE_TEXT "")
foreach(line IN LISTS license_lines)
  if(line STREQUAL "")
    string(APPEND ROTAPLAN_LICENSE_TEXT " .\n")
  else()
    string(APPEND ROTAPLAN_LICENSE_TEXT " ${line}\n")
  endif()
endforeach()
string(REGEX REPLACE "\n$" "" ROTAPLAN_LICENSE_TEXT "${ROTAPLAN_LICENSE_TEXT}")
set(debian_dir ${PROJECT_BINARY_DIR}/debian)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/copyright.in ${debian_dir}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${debian_dir}/changelog.Debian @ONLY)
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${debian_dir}/changelog.Debian.gz
                   COMMAND ${GZIP} -9nf -k ${debian_dir}/changelog.Debian
                   DEPENDS ${debian_dir}/changelog.Debian
                   COMMENT "Compressing the Debian changelog")
add_custom_target(rotaplan_debian_changelog ALL DEPENDS ${debian_dir}/changelog.Debian.gz)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# What lintian is told of the package (see the file for why).
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME restwise)

include(CPack)
