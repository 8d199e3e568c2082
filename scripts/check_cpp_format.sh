#!/usr/bin/env bash
# Fails on any clang-format deviation (.clang-format) in the C++ sources.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.hpp' | grep -E '^(host|service|storage|fuzz|tests/support|bench)/')
echo "clang-format: ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"
