# Shared part of the ARM toolchains: Debian's cross compiler for TOLVAR_CROSS_TRIPLET, the target's
# libraries from the multiarch folders of this machine, programs run through the user-mode emulator.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TOLVAR_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${TOLVAR_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${TOLVAR_CROSS_TRIPLET})
set(CMAKE_CROSSCOMPILING_EMULATOR ${TOLVAR_CROSS_EMULATOR})

# Only the target's own libraries: the multiarch folder, unless the caller names more (tools/cross-test
# adds the packages it unpacked beside the build, which cannot be installed next to this machine's).
set(PKG_CONFIG_EXECUTABLE ${TOLVAR_CROSS_TRIPLET}-pkg-config)
if(NOT DEFINED ENV{PKG_CONFIG_LIBDIR})
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${TOLVAR_CROSS_TRIPLET}/pkgconfig:/usr/share/pkgconfig")
endif()
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /lib/x86_64-linux-gnu)

# The notes that GCC 7.1 and 10.1 changed how some argument types are passed concern objects of
# older compilers mixed with these; everything here is built by one compiler.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-psabi")
