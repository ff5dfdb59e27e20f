# The Windows zip rux-VERSION-win64.zip, built by `cpack -G ZIP` in a build
# directory configured with cmake/toolchain-x86_64-w64-mingw32.cmake: one
# folder rux-VERSION-win64 with what cmake/install.cmake puts there.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME rux)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_SYSTEM_NAME win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
