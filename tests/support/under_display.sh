#!/usr/bin/env bash
# Runs a command under a display server of its own, for the tests that need a real window or the web engine.
# Usage: under_display.sh COMMAND [ARGUMENT...]
set -euo pipefail
work=$(mktemp -d)
display=
finish() {
  kill $display 2>/dev/null || true
  wait $display 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT

# The display server takes a free number itself and tells it: runs started together, each taking the first
# number that had no lock file yet, took the same one, and all but one found no display.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
display=$!
for _ in $(seq 600); do
  [[ -s $work/display ]] || ! kill -0 $display 2>/dev/null && break
  sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "The display server did not start." >&2; exit 1; }
export DISPLAY=:$(<"$work/display")
"$@"
