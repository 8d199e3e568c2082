#!/usr/bin/env bash
# Builds Vellix and the baseline programs, then runs every benchmark and prints the table of
# ratios against baselines measured in the same run.
#
#   bench/run.sh [rounds=5] [--open | --drag | --scale | --undo | --search]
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
# The index-filling bench links the storage library of the build just made.
build_dir=${VELLIX_BUILD_DIR:-build}
[[ $build_dir == /* ]] || build_dir=$PWD/$build_dir
cmake -S bench/baseline -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLIX_BUILD_DIR="$build_dir" >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null
node bench/bench.mjs "${1:-5}" "${@:2}"
