# Cross build for Debian arm64 (64-bit ARM): scripts/cross-test arm64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RUX_CROSS_TRIPLET aarch64-linux-gnu)
set(RUX_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
