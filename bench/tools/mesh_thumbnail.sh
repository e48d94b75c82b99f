#!/bin/sh
# Wall time of `orvel-scene thumbnail` on a binary STL of 1,000,000 triangles (read, framed
# on its points, drawn lit at 640x480, scaled to 256x192, PNG) against `render --model` of
# the same file over an empty scene at the same drawing size (read, drawn unframed at
# 640x480, PNG), and `render --fit --model` (the same with the framing). Runs interleaved N
# times each; prints median, minimum and maximum in milliseconds.
# Usage: bench/tools/mesh_thumbnail.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-10}
TOOL="$BUILD/bin/orvel-scene"
HERE=$(cd "$(dirname "$0")" && pwd)
[ -x "$TOOL" ] || { echo "build orvel-scene first" >&2; exit 1; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
# A sphere of 500 bands and 1000 meridians: 1,000,000 triangles, 50 MB of binary STL.
python3 - "$TMP/big.stl" <<'PY'
import math, struct, sys
bands, meridians = 500, 1000
def point(i, j):
    t, p = math.pi * i / bands, 2 * math.pi * j / meridians
    return (20 * math.sin(t) * math.cos(p), 20 * math.sin(t) * math.sin(p), 30 * math.cos(t))
rows = [[point(i, j) for j in range(meridians)] for i in range(bands + 1)]
with open(sys.argv[1], "wb") as f:
    f.write(b"\0" * 80 + struct.pack("<I", 2 * bands * meridians))
    for i in range(bands):
        for j in range(meridians):
            a, b = rows[i][j], rows[i][(j + 1) % meridians]
            c, d = rows[i + 1][j], rows[i + 1][(j + 1) % meridians]
            for tri in ((a, c, b), (b, c, d)):
                f.write(struct.pack("<12fH", 0, 0, 0, *tri[0], *tri[1], *tri[2], 0))
PY
echo '{}' | "$TOOL" build - "$TMP/empty.3dx"

. "$HERE/timing.sh"
REPORT_WIDTH=40

i=0
while [ $i -lt "$N" ]; do
  once "$TMP/thumb" "$TOOL" thumbnail "$TMP/big.stl" "$TMP/t.png"
  once "$TMP/render" "$TOOL" render --no-grid --model "$TMP/big.stl" "$TMP/empty.3dx" "$TMP/r.png"
  once "$TMP/fit" "$TOOL" render --no-grid --fit --model "$TMP/big.stl" "$TMP/empty.3dx" "$TMP/f.png"
  i=$((i + 1))
done

report "thumbnail, 1M-triangle STL" "$TMP/thumb"
report "render --model, same STL (unframed)" "$TMP/render"
report "render --fit --model, same STL" "$TMP/fit"
