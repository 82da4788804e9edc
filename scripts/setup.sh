#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root), then configures and builds.
# Safe to run again: apt-get is skipped when every package is already there.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake pkg-config ninja-build clang-14 libclang-rt-14-dev clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-nanum libbox2d-dev
  libsqlite3-dev libcurl4-openssl-dev nlohmann-json3-dev libpq-dev postgresql
  libboost-dev libboost-system-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  if [[ $(id -u) -ne 0 ]]; then
    echo "setup: missing packages (${missing[*]}); run as root or install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

BUILD_DIR=${BUILD_DIR:-build}
BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo}
# Extra configure options, e.g. CMAKE_ARGS="-DTUGRA_SANITIZE=ON" for a second build folder.
read -r -a extra_args <<<"${CMAKE_ARGS:-}"
if [[ ! -f "$BUILD_DIR/build.ninja" ]]; then
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="$BUILD_TYPE" "${extra_args[@]}"
fi
cmake --build "$BUILD_DIR" "$@"
