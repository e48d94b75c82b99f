#!/bin/sh
# CPU of the editor while its full scene of 99 objects moves, against a bare QOpenGLWindow
# of the editor's view size drawing the same grid and 99 objects from GL buffers made once
# (bench_bare_scene, bench/render/BufferedScene.h), both at the display's rate: the eye
# distance bar dragged (ORVEL_BENCH_DRAG=1; the bare window moves its eye a step a frame)
# and the camera tool turning the scene (ORVEL_BENCH_TURN=1; the bare window turns it one
# degree a frame). Every frame changes on both sides, so every frame is drawn. Each
# program runs SECONDS after 3 s of settling, ROUNDS times, in an order that rotates from
# round to round.
# Usage: bench/editor/moving_cpu.sh BUILD_DIR [SECONDS] [ROUNDS]
set -eu
BUILD=${1:?build folder}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"
SCENE_BARE="$BUILD/bench/editor/bench_bare_scene"
FULL=$(full_scene)

SIZE=$(view_size)

run() {
  case $1 in
    baremove) measure baremove "$SCENE_BARE" --animate --window --grid --scene --move --size $SIZE ;;
    bareturn) measure bareturn "$SCENE_BARE" --animate --window --grid --scene --turn --size $SIZE ;;
    drag) measure drag env ORVEL_BENCH_DRAG=1 "$ORVEL" "$FULL" ;;
    turn) measure turn env ORVEL_BENCH_TURN=1 "$ORVEL" "$FULL" ;;
  esac
}

rounds "baremove drag bareturn turn"

# Per-round ratios of the editor's CPU to the bare window's, and of its CPU per frame (the
# same at equal frame rates; a loaded machine can hold either side below the display's).
for p in drag:baremove turn:bareturn; do
  paste "$TMP/${p%:*}" "$TMP/${p#*:}" |
    awk '{ printf "%.3f %.3f\n", $1 / $4, ($3 == "nan" || $6 == "nan") ? 0 : ($1 / $3) / ($4 / $6) }' \
      >"$TMP/${p%:*}.ratio"
done

echo "CPU while 99 objects move, $ROUNDS rounds of $SECS s, view $SIZE; median (min-max)"
table_head
row baremove "bare window, buffers, eye moving"
row drag "orvel, full scene, eye distance bar dragged"
row bareturn "bare window, buffers, turning"
row turn "orvel, full scene, camera tool turning"
echo "per frame: dragged $(show 2 "$TMP/drag.ratio"), turning $(show 2 "$TMP/turn.ratio")"
