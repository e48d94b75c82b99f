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
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
DEMO="$TMP/demo.3dx"
cp "$HERE/../../examples/demo.3dx" "$DEMO"
FULL=$(full_scene)

SIZE=$(view_size)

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

rounds "grid empty demo full emptyall drag dragall"

# Per-round ratios: of the process's CPU to the bare grid window's, and of the dragged
# demo's CPU and frame rate to the same with every frame drawn.
for p in empty demo full emptyall; do
  paste "$TMP/$p" "$TMP/grid" | awk '{ printf "%.4f\n", $1 / $4 }' >"$TMP/$p.ratio"
done
paste "$TMP/drag" "$TMP/dragall" | awk '{ printf "%.3f %.3f\n", $1 / $4, ($3 == "nan" || $6 == "nan") ? 0 : $3 / $6 }' >"$TMP/drag.ratio"

echo "CPU of a still picture, $ROUNDS rounds of $SECS s, view $SIZE; median (min-max)"
table_head
row grid "bare QOpenGLWindow, grid, view size"
row empty "orvel, empty scene"
row demo "orvel, examples/demo.3dx"
row full "orvel, full scene (99 objects)"
row emptyall "orvel, empty scene, every frame drawn"
row drag "orvel, demo, bar dragged"
row dragall "orvel, demo, bar dragged, every frame drawn"
echo "dragged, skipping on / every frame drawn: CPU $(show 1 "$TMP/drag.ratio"), frame rate $(show 2 "$TMP/drag.ratio")"
