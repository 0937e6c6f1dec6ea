#!/usr/bin/env bash
# Builds the optimised Vireon with its driver and starts it on the simulated cameras, at the speed a user
# gets. Without a display it runs under Xvfb, where it keeps running until it is stopped. MODE=astronomy
# starts the astronomy product (the program's second name, `astryn`, reads its own configuration);
# MODE=microscope, the default, starts `vireon`.
set -euo pipefail
cd "$(dirname "$0")/.."
RELEASE=${RELEASE:-build-release}
case "${MODE:-microscope}" in
  microscope) program=vireon ;;
  astronomy) program=astryn ;;
  *) echo "MODE must be microscope or astronomy, not ${MODE}" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh
bash scripts/configure-release.sh "$RELEASE"
cmake --build "$RELEASE" -j "$(nproc)" --target vireon

# The driver's simulator backend stands in for the cameras.
export ZENVOYCAM_SIM=1
# The engine's simulated fbs, his and sam devices are listed after the cameras (0 hides them).
export FRAMEHUB_SIM_ENGINE_DEVICES=${FRAMEHUB_SIM_ENGINE_DEVICES:-1}
# The network-camera library's simulated camera is listed too (0 hides it).
export ORIELNAM_SIM=${ORIELNAM_SIM:-1}
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: running Vireon under Xvfb (xvfb-run); stop it with Ctrl+C."
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$RELEASE/bin/$program" "$@"
fi
exec "$RELEASE/bin/$program" "$@"
