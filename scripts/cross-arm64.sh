#!/usr/bin/env bash
# Builds Rubble for arm64 Linux with Debian's cross compiler and runs every test under the
# user-mode emulator (qemu), so a change can be checked on the phones' processor from an
# x86-64 machine. Installs what it needs first (idempotent); the amd64 set-up stays as it was:
# the arm64 libraries are installed beside the amd64 ones (multi-arch), never in their place.
# usage: bash scripts/cross-arm64.sh [extra ctest arguments, e.g. -R Store]
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

# The native tools (cmake, ninja, pkgconf, the font) and the amd64 libraries come first.
bash scripts/install-deps.sh

# The arm64 -dev package of every library install-deps.sh installs for amd64 (the header-only
# nlohmann-json and the font are architecture-independent and shared), Mesa's drivers for
# the pictures, the cross compiler and the emulator.
arm64_packages=(
  libgtest-dev:arm64 libgmock-dev:arm64 libbenchmark-dev:arm64
  libsqlite3-dev:arm64 libstb-dev:arm64
  libbullet-dev:arm64
  libsdl2-dev:arm64 libepoxy-dev:arm64 libegl-dev:arm64 libgles-dev:arm64 libegl1-mesa-dev:arm64
  libgl1-mesa-dri:arm64
  libopenal-dev:arm64 libvorbis-dev:arm64
  libimgui-dev:arm64
)
host_packages=(crossbuild-essential-arm64 g++-aarch64-linux-gnu qemu-user qemu-user-static)

missing=()
for p in "${host_packages[@]}" "${arm64_packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $SUDO dpkg --add-architecture arm64
  fi
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  # Every library here is Multi-Arch: same, so its arm64 build sits beside the amd64 one at the
  # same version. A simulated install first: stop rather than let apt remove an amd64 package
  # (it may only upgrade one to the version its arm64 twin has).
  if DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -s --no-install-recommends "${missing[@]}" |
      grep '^Remv '; then
    echo "cross-arm64: installing these would remove the packages above; stopping" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
fi
jobs=${RUBBLE_JOBS:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}

cmake --preset arm64
cmake --build --preset arm64 -j "$jobs"
ctest --preset arm64 -j "$jobs" "$@"
