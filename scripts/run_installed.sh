#!/usr/bin/env bash
# Run on a display by test_package.sh: starts the program, waits for its window, checks that the
# window's WM_CLASS holds `class`, then ends it with SIGTERM as a desktop session would; the
# program must end with status 0.
# Usage: scripts/run_installed.sh <program> <class>
set -uo pipefail
program=$1
class=$2
"$program" &
pid=$!
window=$(timeout 60 xdotool search --sync --name '^Vellix$' | head -n1)
status=0
if [[ -z $window ]]; then
  echo "run: no window appeared" >&2
  status=1
else
  wm_class=$(xprop -id "$window" WM_CLASS)
  if [[ $wm_class != *"\"$class\""* ]]; then
    echo "run: the window's $wm_class does not hold \"$class\"" >&2
    status=1
  fi
fi
kill -TERM "$pid"
wait "$pid"
ended=$?
if ((ended != 0)); then
  echo "run: the program ended with status $ended" >&2
  status=1
fi
exit "$status"
