#!/usr/bin/env bash
# Fails on any clang-tidy finding (.clang-tidy) in the translation units of
# build/compile_commands.json (run scripts/build.sh first). Not yet a step of the test command:
# the host's sources and the tests still have findings to clear. Two files at a time, about 10 s
# of processor time a file: some fifteen minutes for the whole tree on a 2-core machine.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELLIX_BUILD_DIR:-build}

[[ -f $build_dir/compile_commands.json ]] || {
  echo "no $build_dir/compile_commands.json: build first" >&2
  exit 1
}
# The generated sources (asset tables, embedded scripts) are left out: they are not ours to style.
echo "clang-tidy: the build's own sources"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy -quiet -j 2 -p "$build_dir" "^$PWD/(host|service|storage)/.*\\.cpp\$" >"$log" 2>&1 ||
  status=$?
grep -v -e '^clang-tidy-14 \|^Running clang-tidy\|^Enabled checks' -e 'warnings generated' \
  -e '^Suppressed' -e 'Use -header-filter' -e 'NOLINT' "$log" || true
exit "$status"
