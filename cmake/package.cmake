# The Debian package "rux", built by `cpack` in a build directory.
# Maintainer and homepage are the cache settings RUX_PACKAGE_MAINTAINER and
# RUX_PACKAGE_HOMEPAGE (cmake/release.cmake).

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${RUX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${RUX_PACKAGE_MAINTAINER}")
if(RUX_PACKAGE_HOMEPAGE)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${RUX_PACKAGE_HOMEPAGE}")
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "prompt-text tools for a bulletin-board sysop")
# The summary is the first line of the package's description; this follows.
set(CPACK_PACKAGE_DESCRIPTION
  "ruxd turns the board's PCBTEXT record file into an editable listing,
ruxc compiles the listing back into a record file, and ruxtint gives the
prompts a colour scheme in a full-screen run. ruxview shows the prompts in
their colours on a terminal, as an HTML page or as an ANSI file.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

# The package's architecture is the target's: the machine's own in a native
# build, the cross compiler's multiarch triplet's in a cross build (where
# CPack's default, the build machine's, would be wrong).
if(CMAKE_CROSSCOMPILING)
  find_program(RUX_DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
  set(rux_architecture_query ${RUX_DPKG_ARCHITECTURE} --host-type ${CMAKE_LIBRARY_ARCHITECTURE}
    --query DEB_HOST_ARCH)
else()
  set(rux_architecture_query dpkg --print-architecture)
endif()
execute_process(COMMAND ${rux_architecture_query} OUTPUT_VARIABLE RUX_PACKAGE_ARCHITECTURE
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${RUX_PACKAGE_ARCHITECTURE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

# dpkg-shlibdeps reads the libraries the binaries link (libc, libncursesw6,
# libtinfo6) into Depends; without it they are named here.
find_program(RUX_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(RUX_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()

include(CPack)
