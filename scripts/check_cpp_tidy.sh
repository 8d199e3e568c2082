#!/usr/bin/env bash
# Fails on any clang-tidy finding (.clang-tidy) in the translation units of
# build/compile_commands.json (run scripts/build.sh first). About 10 s of processor time a file,
# so a unit that passed before and has not changed since is not run again (scripts/tidy_cached.py).
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${VELLIX_BUILD_DIR:-build}

[[ -f $build_dir/compile_commands.json ]] || {
  echo "no $build_dir/compile_commands.json: build first" >&2
  exit 1
}
# The generated sources (asset tables, embedded scripts) are left out: they are not ours to style.
exec python3 scripts/tidy_cached.py "$build_dir" "^$PWD/(host|service|storage)/.*\\.cpp\$"
