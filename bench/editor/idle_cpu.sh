#!/bin/sh
# Idle CPU of the editor against bare GL programs that redraw once per display refresh:
# each program runs SECONDS (after 3 s of settling), ROUNDS times, the programs taking
# turns in a rotating order; user + system time of the program and of the X server, as a
# share of one core, and the frames per second over the same window. Baselines: a bare QOpenGLWidget (target: orvel at most 0.15 of it)
# and a bare QOpenGLWindow in a window container, the way the editor's views draw.
# With ORVEL_BEFORE=path/to/another/orvel, that build's editor (empty scene) takes its
# turn too, for a before/after comparison.
# Usage: bench/editor/idle_cpu.sh BUILD_DIR [SECONDS] [ROUNDS]
set -eu
BUILD=${1:?build folder}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
DEMO="$TMP/demo.3dx"
cp "$HERE/../../examples/demo.3dx" "$DEMO"

run() {  # one program by name
  case $1 in
    widget) measure widget "$BARE" --animate ;;
    window) measure window "$BARE" --animate --window ;;
    empty) measure empty "$ORVEL" ;;
    demo) measure demo "$ORVEL" "$DEMO" ;;
    before) measure before "$ORVEL_BEFORE" ;;
  esac
}

r=0
while [ "$r" -lt "$ROUNDS" ]; do
  case $((r % 4)) in
    0) order="widget window empty demo" ;;
    1) order="window empty demo widget" ;;
    2) order="empty demo widget window" ;;
    3) order="demo widget window empty" ;;
  esac
  [ -n "${ORVEL_BEFORE:-}" ] && order="$order before"
  for p in $order; do run "$p"; done
  r=$((r + 1))
done

# Per-round ratios to the bare widget: of the process's CPU, and of its CPU per frame
# (the same ratio at an equal frame rate, should a program not keep up with the display).
progs="window empty demo"
[ -n "${ORVEL_BEFORE:-}" ] && progs="$progs before"
for p in $progs; do
  paste "$TMP/$p" "$TMP/widget" | awk '{ pf = $3 == "nan" ? "nan" : sprintf("%.3f", ($1 / $3) / ($4 / $6))
                 printf "%.3f %s\n", $1 / $4, pf }' \
    >"$TMP/$p.ratio"
done

echo "idle CPU, $ROUNDS rounds of $SECS s; median (min-max)"
printf '%-34s %-20s %-17s %-20s %-20s %s\n' "program" "process, % of a core" "X server, %" \
  "frames per second" "ratio to bare widget" "per frame"
row() {  # name label
  r1="-"
  r2="-"
  if [ -f "$TMP/$1.ratio" ]; then
    r1=$(show 1 "$TMP/$1.ratio")
    r2=$(show 2 "$TMP/$1.ratio")
  fi
  printf '%-34s %-20s %-17s %-20s %-20s %s\n' "$2" "$(show 1 "$TMP/$1")" "$(show 2 "$TMP/$1")" \
    "$(show 3 "$TMP/$1")" "$r1" "$r2"
}
row widget "bare QOpenGLWidget"
row window "bare QOpenGLWindow in a container"
row empty "orvel, empty scene"
row demo "orvel, examples/demo.3dx"
[ -n "${ORVEL_BEFORE:-}" ] && row before "ORVEL_BEFORE, empty scene"
true
