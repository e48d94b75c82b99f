#!/bin/sh
# CPU use of the idle editor with an empty scene: user + system time of the process over
# a window of SECONDS (after 3 s of settling), as a share of one core; beside it the same
# for a bare GL widget redrawn every 16 ms, the cost of paced frames alone.
# Usage: bench/editor/idle_cpu.sh BUILD_DIR [SECONDS]
set -eu
BUILD=${1:?build folder}
SECS=${2:-10}
ORVEL="$BUILD/bin/orvel"
BARE="$BUILD/bench/editor/bench_bare_gl"
[ -x "$ORVEL" ] && [ -x "$BARE" ] || { echo "build orvel and bench_bare_gl first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

ticks() {  # utime + stime of a pid in clock ticks (fields 14 and 15 of its stat)
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

measure() {  # label command...
  label=$1
  shift
  "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  a=$(ticks "$pid")
  sleep "$SECS"
  b=$(ticks "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v hz="$(getconf CLK_TCK)" -v s="$SECS" -v l="$label" \
    'BEGIN { t = (b - a) / hz; printf "%-28s %6.2f s CPU in %d s = %6.1f%% of one core\n", l, t, s, 100 * t / s }'
}

measure "orvel, empty scene:" "$ORVEL"
measure "bare GL widget, 16 ms frames:" "$BARE" --animate
