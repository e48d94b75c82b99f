#!/bin/sh
# Start-up time of orvel against a bare Qt GL program, N rounds with the programs taking
# turns, under Xvfb. Two clocks:
# - in the process: from the process start to the end of the first frame, and the wall
#   time from launch to exit (the programs end after their first frame);
# - outside: from launch until the first view pixel is on the X screen, polled from
#   outside the program (bench_first_pixel reads a strip of the screen every 0.5 ms).
# Baselines: a bare QOpenGLWidget (also with shared contexts, as the editor's views
# share) and, on the outside clock, a bare QOpenGLWindow in a window container, the way
# the editor's views draw, and the same window drawing the editor's grid in its first frame
# (the editor's first frame draws it: llvmpipe compiles its smoothed lines' programs before
# either shows a pixel). Targets: orvel at most 1.3 times the bare widget outside, and at
# most 1.25 times the bare window.
# With ORVEL_BEFORE=path/to/another/orvel that build takes its turn on the outside clock too.
# Usage: bench/editor/startup.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-15}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

# A point inside the editor's view (left of the tool panel, below the frame-rate box, clear
# of the grid) and inside the bare programs' full-window views; both clear to 0.3 grey.
PROBE="200 300 77 77 77"

inproc() {  # name command... : appends "first_ms wall_ms"
  name=$1
  shift
  t0=$(date +%s%N)
  first=$(env ORVEL_BENCH_FIRST_FRAME=1 "$@" 2>/dev/null | sed -n 's/^first-frame-ms //p')
  t1=$(date +%s%N)
  echo "$first $(((t1 - t0) / 1000000))" >>"$TMP/$name"
}

screen() {  # name command... : appends "screen_ms first_ms"
  name=$1
  shift
  # shellcheck disable=SC2086
  out=$(env ORVEL_BENCH_FIRST_FRAME=keep "$PIXEL" $PROBE -- "$@" 2>/dev/null)
  s=$(echo "$out" | sed -n 's/^screen-first-pixel-ms //p')
  f=$(echo "$out" | sed -n 's/^first-frame-ms //p')
  echo "${s:-nan} ${f:-nan}" >>"$TMP/$name"
}

k=0
while [ "$k" -lt "$N" ]; do
  inproc bare "$BARE"
  inproc shared env BARE_SHARE_CONTEXTS=1 "$BARE"
  inproc orvel "$ORVEL"
  screen s_widget "$BARE" --stay
  screen s_window "$BARE" --stay --window
  screen s_grid "$BARE" --stay --window --grid
  screen s_orvel "$ORVEL"
  [ -n "${ORVEL_BEFORE:-}" ] && screen s_before "$ORVEL_BEFORE"
  k=$((k + 1))
done

ratio() {  # file-a file-b column : per-round ratios a / b
  paste "$1" "$2" | awk -v c="$3" -v n="$(awk '{ print NF; exit }' "$1")" \
    '{ printf "%.3f\n", $c / $(c + n) }'
}

echo "start-up, $N rounds, ms: median (min-max)"
echo "in the process (first frame drawn; launch to exit):"
printf '  %-34s %-24s %s\n' "bare QOpenGLWidget" "$(show 1 "$TMP/bare")" "$(show 2 "$TMP/bare")"
printf '  %-34s %-24s %s\n' "bare, shared contexts" "$(show 1 "$TMP/shared")" "$(show 2 "$TMP/shared")"
printf '  %-34s %-24s %s\n' "orvel" "$(show 1 "$TMP/orvel")" "$(show 2 "$TMP/orvel")"
ratio "$TMP/orvel" "$TMP/bare" 1 >"$TMP/r1"
ratio "$TMP/orvel" "$TMP/bare" 2 >"$TMP/r2"
printf '  %-34s %-24s %s\n' "orvel / bare widget" "$(show 1 "$TMP/r1")" "$(show 1 "$TMP/r2")"
echo "outside (first view pixel on the screen; the same run's in-process first frame):"
printf '  %-34s %-24s %s\n' "bare QOpenGLWidget" "$(show 1 "$TMP/s_widget")" "$(show 2 "$TMP/s_widget")"
printf '  %-34s %-24s %s\n' "bare QOpenGLWindow in a container" "$(show 1 "$TMP/s_window")" "$(show 2 "$TMP/s_window")"
printf '  %-34s %-24s %s\n' "bare window, the grid drawn" "$(show 1 "$TMP/s_grid")" "$(show 2 "$TMP/s_grid")"
printf '  %-34s %-24s %s\n' "orvel" "$(show 1 "$TMP/s_orvel")" "$(show 2 "$TMP/s_orvel")"
if [ -n "${ORVEL_BEFORE:-}" ]; then
  printf '  %-34s %-24s %s\n' "orvel before" "$(show 1 "$TMP/s_before")" "$(show 2 "$TMP/s_before")"
  ratio "$TMP/s_before" "$TMP/s_window" 1 >"$TMP/r6"
  printf '  %-34s %s\n' "orvel before / bare window" "$(show 1 "$TMP/r6")"
fi
ratio "$TMP/s_orvel" "$TMP/s_widget" 1 >"$TMP/r3"
ratio "$TMP/s_orvel" "$TMP/s_window" 1 >"$TMP/r4"
ratio "$TMP/s_orvel" "$TMP/s_grid" 1 >"$TMP/r5"
printf '  %-34s %s\n' "orvel / bare widget" "$(show 1 "$TMP/r3")"
printf '  %-34s %s\n' "orvel / bare window" "$(show 1 "$TMP/r4")"
printf '  %-34s %s\n' "orvel / bare window with the grid" "$(show 1 "$TMP/r5")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
