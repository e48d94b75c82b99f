#!/bin/sh
# Wall time of `orvel-scene thumbnail` (256x192 PNG from a 640x480 drawing) and `render`
# (640x480 BMP with the grid) of the demo scene, against the bare EGL program drawing one
# object of each kind and the demo's text into the same pictures. Runs the four interleaved
# N times; prints median, minimum and maximum in milliseconds and each ratio of medians.
# Usage: bench/tools/one_shot.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-15}
TOOL="$BUILD/bin/orvel-scene"
BARE="$BUILD/bench/tools/bench_bare_egl"
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$TOOL" ] && [ -x "$BARE" ] || { echo "build orvel-scene and bench_bare_egl first" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
cp "$HERE/../../examples/demo.3dx" "$TMP/demo.3dx"

once() {  # out-file command...
  out=$1
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 )) >>"$out"
}

i=0
while [ $i -lt "$N" ]; do
  once "$TMP/thumb" "$TOOL" thumbnail "$TMP/demo.3dx" "$TMP/t.png"
  once "$TMP/bare_png" "$BARE" "$TMP/b.png"
  once "$TMP/render" "$TOOL" render "$TMP/demo.3dx" "$TMP/r.bmp"
  once "$TMP/bare_bmp" "$BARE" --bmp --grid "$TMP/b.bmp"
  i=$((i + 1))
done

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
report() {  # label file
  sort -n "$2" | awk -v l="$1" '{ v[NR] = $1 } END {
    printf "%-28s median %5d ms  range %d-%d ms  (%d runs)\n", l, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}
report "thumbnail, demo" "$TMP/thumb"
report "bare EGL, PNG 256x192" "$TMP/bare_png"
report "render, demo, BMP" "$TMP/render"
report "bare EGL, BMP 640x480" "$TMP/bare_bmp"
awk -v a="$(median "$TMP/thumb")" -v b="$(median "$TMP/bare_png")" \
  'BEGIN { printf "thumbnail / bare: %.2f\n", a / b }'
awk -v a="$(median "$TMP/render")" -v b="$(median "$TMP/bare_bmp")" \
  'BEGIN { printf "render / bare:    %.2f\n", a / b }'
