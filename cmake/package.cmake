# What `cmake --install` puts beside the programs and manual pages, and the
# Debian package that `cpack -G DEB` builds from it in the build folder.
include(GNUInstallDirs)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME restwise)
set(CPACK_PACKAGE_VENDOR "The Restwise developers")
set(CPACK_PACKAGE_CONTACT "The Restwise developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Planning of operator runs and days off for transit agencies")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# Depends: the run-time libraries the programs are linked with (ncursesw,
# libcups, CBC and the C++ run time), as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "rotaplan4 and rotaplan5 plan the weekly runs of transit operators with 4 or\n 5 working days and print the result; rotaplan works out many weeks at once.")
include(CPack)
