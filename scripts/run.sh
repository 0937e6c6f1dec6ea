#!/usr/bin/env bash
# Builds Vireon with its driver and starts it on the simulated cameras. Without a display it
# runs under Xvfb, where it keeps running until it is stopped.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}

bash scripts/install-deps.sh
[ -f "$BUILD/build.ninja" ] ||
  CC=${CC:-clang-16} CXX=${CXX:-clang++-16} cmake -S . -B "$BUILD" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Debug -DENABLE_SANITIZERS=ON
cmake --build "$BUILD" -j "$(nproc)" --target vireon

# The driver's simulator backend stands in for the cameras.
export ZENVOYCAM_SIM=1
# The engine's simulated fbs, his and sam devices are listed after the cameras (0 hides them).
export FRAMEHUB_SIM_ENGINE_DEVICES=${FRAMEHUB_SIM_ENGINE_DEVICES:-1}
symbolizer=/usr/lib/llvm-16/bin/llvm-symbolizer
[ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && [ -x $symbolizer ] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: running Vireon under Xvfb (xvfb-run); stop it with Ctrl+C."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$BUILD/bin/vireon" "$@"
fi
exec "$BUILD/bin/vireon" "$@"
