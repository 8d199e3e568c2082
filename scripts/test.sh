#!/usr/bin/env bash
# Sets up, builds and runs every test layer: the C++ format and lint checks (clang-format,
# clang-tidy), C++ unit tests (also under AddressSanitizer and UndefinedBehaviorSanitizer), the pages' type check,
# formatting and unit tests, the end-to-end tests of the real executable under WebKitWebDriver,
# and the Debian package (built, checked, unpacked and started).
# Ends non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

failed=()
step() {  # name, command...
  local name=$1
  shift
  echo
  echo "=== $name"
  if "$@"; then echo "--- $name: ok"; else echo "--- $name: FAILED"; failed+=("$name"); fi
}

step "build" scripts/build.sh
step "C++ unit tests" ctest --test-dir build --output-on-failure -j2
step "C++ format (clang-format)" scripts/check_cpp_format.sh
step "C++ lint (clang-tidy)" scripts/check_cpp_tidy.sh
sanitized() {
  cmake -S . -B build-sanitize -DVELLIX_SANITIZE=ON -DVELLIX_WITH_HOST=OFF -DVELLIX_WITH_PAGES=OFF \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null &&
    cmake --build build-sanitize -j"$(nproc)" &&
    ctest --test-dir build-sanitize --output-on-failure -j2
}
step "C++ unit tests under sanitizers" sanitized
step "pages: type check" bash -c "cd pages && npm run --silent check"
step "formatting (Prettier): pages, end-to-end tests, benchmarks" bash -c "cd pages && npm run --silent format:check"
step "pages: unit tests" bash -c "cd pages && npm test --silent"
step "end-to-end tests" bash -c "cd tests/e2e && VELLIX_BINARY=$PWD/build/vellix npm test --silent"
step "Debian package (cpack, lintian, desktop entry, AppStream, installed start)" scripts/test_package.sh build

echo
if ((${#failed[@]})); then
  echo "Failed: ${failed[*]}"
  exit 1
fi
echo "All test layers passed."
