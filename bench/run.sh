#!/usr/bin/env bash
# Builds Vellix and the baseline programs, then runs every benchmark and prints the table of
# ratios against baselines measured in the same run.
#
#   bench/run.sh [rounds=5] [--open | --drag | --scale | --undo]
set -euo pipefail
cd "$(dirname "$0")/.."

# Tools the benchmarks use; installed only when missing (Debian packages).
missing=()
for tool in sqlite3:sqlite3 WebKitWebDriver:webkit2gtk-driver Xvfb:xvfb openbox:openbox xprop:x11-utils; do
  command -v "${tool%%:*}" >/dev/null || missing+=("${tool#*:}")
done
if ((${#missing[@]})); then
  echo "installing ${missing[*]}"
  apt-get install -y --no-install-recommends "${missing[@]}"
fi

scripts/build.sh >/dev/null
cmake -S bench/baseline -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
node bench/bench.mjs "${1:-5}" "${@:2}"
