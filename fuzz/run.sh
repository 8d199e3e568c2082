#!/usr/bin/env bash
# Builds the libFuzzer targets with clang 14 into build-fuzz/ and runs each one in turn for a
# bounded time (default 600 s each), at low priority, with the target's dictionary of input tokens
# (fuzz/dictionaries/). New findings land in fuzz/findings/.
#
#   fuzz/run.sh                      # every target, 600 s each
#   fuzz/run.sh 60 settings_file     # one target, 60 s
#   fuzz/run.sh replay               # only replay the seed corpus and regression cases (seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(bridge_message asset_request settings_file visible_text)
build_dir=${VELLIX_FUZZ_BUILD_DIR:-build-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELLIX_FUZZ=ON -DVELLIX_WITH_HOST=OFF -DVELLIX_WITH_PAGES=OFF >/dev/null
for target in "${targets[@]}"; do
  cmake --build "$build_dir" -j"$(nproc)" --target "${target}_fuzzer" >/dev/null
done

status=0
for target in "${targets[@]}"; do
  binary=$build_dir/fuzz/${target}_fuzzer
  seeds=fuzz/corpus/$target
  # Inputs that once failed; a target that never failed has none (and git keeps no empty folder).
  regressions=()
  [[ -d fuzz/regressions/$target ]] && regressions=("fuzz/regressions/$target")
  if [[ $seconds == replay ]]; then
    # Runs every stored input once; fails on any crash, leak or sanitizer report.
    echo "== $target: replaying $(ls "$seeds" "${regressions[@]}" | wc -l) inputs"
    "$binary" -runs=0 "$seeds" "${regressions[@]}" 2>&1 | tail -n 2 || status=1
    continue
  fi
  work=$build_dir/corpus/$target
  findings=fuzz/findings/$target
  mkdir -p "$work" "$findings"
  echo "== $target: fuzzing for $seconds s (log: $build_dir/$target.log)"
  if ! nice -n 10 "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
      -dict="fuzz/dictionaries/$target.dict" \
      "$work" "$seeds" "${regressions[@]}" >"$build_dir/$target.log" 2>&1; then
    echo "   FOUND something: see $build_dir/$target.log and $findings/"
    status=1
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$build_dir/$target.log" |
    sed 's/^/   /' || true
done
exit $status
