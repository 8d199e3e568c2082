#!/usr/bin/env bash
# Fails on any clang-format deviation (.clang-format) in the C++ sources. Takes a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
sources='^(host|service|storage|fuzz|tests/support)/'

mapfile -t files < <(git ls-files '*.cpp' '*.hpp' | grep -E "$sources")
echo "clang-format: ${#files[@]} files"
clang-format --dry-run --Werror "${files[@]}"

