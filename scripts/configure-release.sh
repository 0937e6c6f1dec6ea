#!/usr/bin/env bash
# configure-release.sh [folder]: configures the optimised build (build-release/ unless named) with the compiler
# the tests are built with (CC and CXX, clang-16 unless set), so the program users run and the program the
# tests check come from one compiler; warnings in our own code stop this build too.
set -euo pipefail
cd "$(dirname "$0")/.."
RELEASE=${1:-build-release}
CC=${CC:-clang-16}
CXX=${CXX:-clang++-16}
cache="$RELEASE/CMakeCache.txt"

# CMake drops every other setting of a cache whose compiler changes, so a cache made with another compiler goes.
if [ -f "$cache" ] && ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$(command -v "$CXX")" "$cache"; then
  rm -rf "$cache" "$RELEASE/CMakeFiles"
fi
if [ ! -f "$RELEASE/build.ninja" ] || ! grep -q '^WARNINGS_AS_ERRORS:BOOL=ON' "$cache" 2>/dev/null; then
  cmake -S . -B "$RELEASE" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_BENCH=ON \
    -DWARNINGS_AS_ERRORS=ON -DCMAKE_C_COMPILER="$CC" -DCMAKE_CXX_COMPILER="$CXX"
fi
