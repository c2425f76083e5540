# Cross toolchain for arm64 Linux: Debian's aarch64-linux-gnu compiler and the :arm64 libraries
# installed beside the amd64 ones (multi-arch). scripts/cross-arm64.sh installs both.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# pkgconf's per-triplet name searches /usr/lib/aarch64-linux-gnu/pkgconfig only.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64")

# Multi-arch keeps headers in /usr/include and arm64 libraries under /usr/lib/aarch64-linux-gnu,
# so the host root is the target root; programs (the code generators, sh) come from the host.
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Test programs run under the user-mode emulator; the arm64 loader and libraries are installed
# at their multi-arch paths, so it needs no separate sysroot.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 CACHE STRING "runs arm64 programs on the host")
endif()
