#!/bin/sh
# Wall time of `orvel-scene thumbnail` on the costliest scene a file can hold (every slot
# used, tori asking for the most subdivisions, the whole text allowance) and on the demo
# scene, against `render --no-grid` of the same costly scene at the same drawing size
# (640x480, the full subdivisions: the picture a thumbnail would cost without its bound).
# Runs interleaved N times each; prints median, minimum and maximum in milliseconds.
# Usage: bench/tools/thumbnail.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-10}
TOOL="$BUILD/bin/orvel-scene"
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$TOOL" ] || { echo "build orvel-scene first" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
python3 "$HERE/hostile_scene.py" | "$TOOL" build - "$TMP/hostile.3dx"
cp "$HERE/../../examples/demo.3dx" "$TMP/demo.3dx"

. "$HERE/timing.sh"

i=0
while [ $i -lt "$N" ]; do
  once "$TMP/thumb_hostile" "$TOOL" thumbnail "$TMP/hostile.3dx" "$TMP/t.png"
  once "$TMP/thumb_demo" "$TOOL" thumbnail "$TMP/demo.3dx" "$TMP/d.png"
  once "$TMP/render_hostile" "$TOOL" render --no-grid "$TMP/hostile.3dx" "$TMP/r.png"
  i=$((i + 1))
done

report "thumbnail, costliest scene" "$TMP/thumb_hostile"
report "thumbnail, demo scene" "$TMP/thumb_demo"
report "render --no-grid, costliest scene" "$TMP/render_hostile"
