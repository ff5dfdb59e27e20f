# Cross build for Debian armhf (32-bit ARM, hard-float): scripts/cross-test armhf.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(RUX_CROSS_TRIPLET arm-linux-gnueabihf)
set(RUX_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
