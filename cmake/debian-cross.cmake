# What the cross toolchain files share: Debian's cross compiler for the
# multiarch triplet RUX_CROSS_TRIPLET, the libraries and their .pc files from
# the target architecture's multiarch packages, and qemu-user (RUX_CROSS_QEMU)
# to run the test programs, which CTest and GoogleTest's test discovery put
# in front of every test command.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${RUX_CROSS_TRIPLET}-g++)
# Where find_library and find_package look under /usr, and what names the
# package's architecture (cmake/package.cmake).
set(CMAKE_LIBRARY_ARCHITECTURE ${RUX_CROSS_TRIPLET})
# Only the target's .pc files: the build machine's would give its libraries.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${RUX_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
find_program(RUX_CROSS_EMULATOR NAMES ${RUX_CROSS_QEMU} ${RUX_CROSS_QEMU}-static REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${RUX_CROSS_EMULATOR})
