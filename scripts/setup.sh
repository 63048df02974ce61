#!/usr/bin/env bash
# Installs what the build needs (idempotent, no prompts) and builds into build/; arguments
# go to CMake's configure step (scripts/test.sh passes -DLEND_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-translations-l10n libqt6svg6
  libgl1-mesa-dev libxkbcommon-dev
  libssl-dev sqlcipher libsodium-dev libzip-dev libxlsxwriter-dev libjpeg-dev zlib1g-dev
  libbenchmark-dev
  qt6-charts-dev libqt6opengl6-dev
  xvfb xauth fonts-noto-cjk imagemagick poppler-utils python3 python3-openpyxl
  clang-format clang-tidy
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -y
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Work trees in different folders share cached objects.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-1}"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build --parallel "$(nproc)"
