# 32-bit ARM phones (ARMv7, hard float): cmake -DCMAKE_TOOLCHAIN_FILE=tools/cross/armhf.cmake.
set(CMAKE_SYSTEM_PROCESSOR arm)
set(TOLVAR_CROSS_TRIPLET arm-linux-gnueabihf)
set(TOLVAR_CROSS_EMULATOR /usr/bin/qemu-arm-static)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
