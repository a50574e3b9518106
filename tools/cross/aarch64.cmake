# arm64 phones: cmake -DCMAKE_TOOLCHAIN_FILE=tools/cross/aarch64.cmake (tools/cross-test aarch64 does it).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TOLVAR_CROSS_TRIPLET aarch64-linux-gnu)
set(TOLVAR_CROSS_EMULATOR /usr/bin/qemu-aarch64-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
