#!/usr/bin/env bash
# Sets up, builds and starts Vellix (with the arguments given, as `vellix` takes them). Without a
# display it starts under a virtual one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [[ -z ${DISPLAY:-} ]]; then
  echo "No display found: starting Vellix under a virtual display (Xvfb)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/vellix "$@"
fi
exec build/vellix "$@"
