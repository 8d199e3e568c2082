#!/usr/bin/env bash
# Configures and builds Vellix into build/ (the executable is build/vellix).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELLIX_BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
