#!/usr/bin/env bash
# Installs what the build needs from Debian's packages (as root; otherwise prints the line to run),
# then configures and builds out of tree in build/: everything, or only the targets QUELLAR_TARGETS
# names. Quick when nothing changed.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libfreetype-dev libfontconfig1-dev libpng-dev libdeflate-dev libjpeg-dev libgif-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-liberation2 fonts-dejavu-core
  xvfb xdotool libexpat1-dev libpugixml-dev libxml2-dev libpango1.0-dev
  libcairo2-dev icoutils binutils-mingw-w64-i686 binutils-mingw-w64-x86-64 llvm python3
  chromium libical-dev tzdata confclerk zbar-tools poppler-utils libqrencode-dev nettle-dev sqlite3
  nlohmann-json3-dev nodejs help2man desktop-file-utils appstream lintian systemd cage xwayland grim)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
  else
    echo "setup: missing packages; run as root:"
    echo "  apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

build=${QUELLAR_BUILD:-build}
# Configured again whenever the options differ from those the build was configured with; a fresh
# cache, so that an option left out goes back to its default.
args="-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${QUELLAR_CMAKE_ARGS:-}"
stamp=$build/.quellar-cmake-args
if [ ! -f "$build/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$args" ]; then
  rm -f "$build/CMakeCache.txt"
  # shellcheck disable=SC2086  # the options are words
  cmake -S . -B "$build" $args
  echo "$args" >"$stamp"
fi
# The favourites' browser test drives Chromium with puppeteer-core from npm (Debian's nodejs may come
# without npm: then apt-get install npm); it skips when npm is missing or cannot reach its registry.
if [ ! -d "$build/node/node_modules/puppeteer-core" ] && command -v npm >/dev/null; then
  npm install --prefix "$build/node" --no-audit --no-fund --silent puppeteer-core@26 >/dev/null 2>&1 ||
    echo "setup: npm could not install puppeteer-core: the favourites' browser test will skip"
fi
# shellcheck disable=SC2086  # the targets are words
cmake --build "$build" -j "$(nproc)" ${QUELLAR_TARGETS:+--target $QUELLAR_TARGETS}
