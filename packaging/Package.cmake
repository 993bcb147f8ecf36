# The Debian package: `cpack` in a build folder configured with the "package" preset (see
# scripts/package). The package tools find the shared libraries the executable needs, and the
# debug information goes into a separate -dbgsym package, so the game's own package carries a
# stripped executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ballotbrawl)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${BB_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "one-on-one fighting game between two parties")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Fighters of the Democratic and Republican parties fight each other in a\n"
    "side-view arena, steered with an on-screen joystick and buttons (or\n"
    "keyboard, mouse and game pad) against a computer opponent. A campaign of\n"
    "nine fights, then free fights in any arena. Progress, achievements and\n"
    "record times are kept between runs.")
string(JOIN "" CPACK_DEBIAN_PACKAGE_DESCRIPTION ${CPACK_DEBIAN_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${BB_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
# The install rules then see the package's own prefix, with the staging folder as DESTDIR: the
# font links are worked out from the prefix.
set(CPACK_SET_DESTDIR ON)
# dpkg-shlibdeps reads the executable and names the library packages it links against; the
# fonts are linked to by path, so their package is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)
# The assets hardly compress any further (PNG, MP4, Ogg Vorbis): xz makes the package only 6%
# smaller than gzip but takes five times as long (70 s against 14 s on one core).
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/PackageCheck.cmake
    INPUT ${CMAKE_CURRENT_SOURCE_DIR}/PackageCheck.cmake.in)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/PackageCheck.cmake)
include(CPack)
