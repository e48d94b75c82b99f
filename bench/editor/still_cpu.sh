#!/bin/sh
# CPU of the editor while its picture stands still, against a bare QOpenGLWindow in a
# window container of the editor's view size that redraws the editor's grid once per
# display refresh: the maximised editor with an empty scene, examples/demo.3dx and a full
# scene of 99 objects, each as it runs (unchanged frames skipped) and the empty scene
# drawing every frame (ORVEL_BENCH_DRAW_ALL=1, the cost before frames were skipped).
# Then the demo while a bar is dragged (the eye distance bar moved a step every frame,
# ORVEL_BENCH_DRAG=1), skipping on and off: every frame changes, so both must cost the
# same. Each program runs SECONDS after 3 s of settling, ROUNDS times, in an order that
# rotates from round to round.
# Usage: bench/editor/still_cpu.sh BUILD_DIR [SECONDS] [ROUNDS]
set -eu
BUILD=${1:?build folder}
SECS=${2:-10}
ROUNDS=${3:-5}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
DEMO="$TMP/demo.3dx"
FULL="$TMP/full.3dx"
cp "$HERE/../../examples/demo.3dx" "$DEMO"
"$BUILD/bench/editor/bench_full_scene" "$FULL"

# The editor's view size, for the bare window.
env ORVEL_BENCH_FRAMES=1 "$ORVEL" >"$TMP/size" 2>/dev/null &
pid=$!
sleep 3
kill "$pid"
wait "$pid" 2>/dev/null || true
SIZE=$(sed -n 's/^view-size //p' "$TMP/size" | head -n 1)
[ -n "$SIZE" ] || { echo "the editor did not tell its view size" >&2; exit 1; }

run() {
  case $1 in
    grid) measure grid "$BARE" --animate --window --grid --size $SIZE ;;
    empty) measure empty "$ORVEL" ;;
    demo) measure demo "$ORVEL" "$DEMO" ;;
    full) measure full "$ORVEL" "$FULL" ;;
    emptyall) measure emptyall env ORVEL_BENCH_DRAW_ALL=1 "$ORVEL" ;;
    drag) measure drag env ORVEL_BENCH_DRAG=1 "$ORVEL" "$DEMO" ;;
    dragall) measure dragall env ORVEL_BENCH_DRAG=1 ORVEL_BENCH_DRAW_ALL=1 "$ORVEL" "$DEMO" ;;
  esac
}

progs="grid empty demo full emptyall drag dragall"
r=0
while [ "$r" -lt "$ROUNDS" ]; do
  # Round r starts at program r (mod 7) and goes round.
  set -- $progs
  k=$((r % 7))
  while [ "$k" -gt 0 ]; do
    first=$1
    shift
    set -- "$@" "$first"
    k=$((k - 1))
  done
  for p in "$@"; do run "$p"; done
  r=$((r + 1))
done

# Per-round ratios: of the process's CPU to the bare grid window's, and of the dragged
# demo's CPU and frame rate to the same with every frame drawn.
for p in empty demo full emptyall; do
  paste "$TMP/$p" "$TMP/grid" | awk '{ printf "%.4f\n", $1 / $4 }' >"$TMP/$p.ratio"
done
paste "$TMP/drag" "$TMP/dragall" | awk '{ printf "%.3f %.3f\n", $1 / $4, ($3 == "nan" || $6 == "nan") ? 0 : $3 / $6 }' >"$TMP/drag.ratio"

echo "CPU of a still picture, $ROUNDS rounds of $SECS s, view $SIZE; median (min-max)"
printf '%-44s %-22s %-17s %-20s %s\n' "program" "process, % of a core" "X server, %" \
  "frames per second" "ratio"
row() {  # name label
  r1="-"
  [ -f "$TMP/$1.ratio" ] && r1=$(show 1 "$TMP/$1.ratio")
  printf '%-44s %-22s %-17s %-20s %s\n' "$2" "$(show 1 "$TMP/$1")" "$(show 2 "$TMP/$1")" \
    "$(show 3 "$TMP/$1")" "$r1"
}
row grid "bare QOpenGLWindow, grid, view size"
row empty "orvel, empty scene"
row demo "orvel, examples/demo.3dx"
row full "orvel, full scene (99 objects)"
row emptyall "orvel, empty scene, every frame drawn"
row drag "orvel, demo, bar dragged"
row dragall "orvel, demo, bar dragged, every frame drawn"
echo "dragged, skipping on / every frame drawn: CPU $(show 1 "$TMP/drag.ratio"), frame rate $(show 2 "$TMP/drag.ratio")"
