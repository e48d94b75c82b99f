#!/bin/sh
# Wall time of orvel-scene's one-shot pictures of the demo scene against the bare EGL
# program (bench_bare_egl) making the same pictures, every output written the same safe
# way (temporary file or hidden folder, fsync, rename, the folder fsynced): the thumbnail
# (256x192 PNG of a 640x480 drawing), `render` 640x480 BMP and PNG with the grid, `render
# --supersample 4` (2560x1920 drawn, 640x480 PNG), and `turntable` to a folder of 36 PNG
# frames. The pictures with the grid have the editor's grid on both sides (smoothed and
# blended lines with the axes); the turntable, like the screensaver, draws none. With
# BEFORE=path/to/another/orvel-scene that build takes its turn too. Runs every job
# interleaved N times; prints median, minimum and maximum in milliseconds, each ratio of
# medians, and the size of each output.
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
D="$TMP/demo.3dx"

once() {  # name output command...
  name=$1 out=$2
  shift 2
  rm -rf "$out"
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || echo "$name failed" >&2
  t1=$(date +%s%N)
  echo $(((t1 - t0) / 1000000)) >>"$TMP/$name"
  du -sb "$out" | cut -f1 >"$TMP/$name.size"
}

job() {  # prefix tool: one job of orvel-scene (or BEFORE's) by name
  p=$1 t=$2
  case $3 in
    thumb) once "$p$3" "$TMP/t.png" "$t" thumbnail "$D" "$TMP/t.png" ;;
    bmp) once "$p$3" "$TMP/r.bmp" "$t" render "$D" "$TMP/r.bmp" ;;
    png) once "$p$3" "$TMP/r.png" "$t" render "$D" "$TMP/r.png" ;;
    ss4) once "$p$3" "$TMP/s.png" "$t" render "$D" "$TMP/s.png" --supersample 4 ;;
    frames) once "$p$3" "$TMP/f" "$t" turntable "$D" "$TMP/f/" --frames 36 ;;
  esac
}
bare() {
  case $1 in
    thumb) once bare_thumb "$TMP/bt.png" "$BARE" "$TMP/bt.png" ;;
    bmp) once bare_bmp "$TMP/b.bmp" "$BARE" --bmp --grid "$TMP/b.bmp" ;;
    png) once bare_png "$TMP/b.png" "$BARE" --grid --out 640x480 "$TMP/b.png" ;;
    ss4) once bare_ss4 "$TMP/bs.png" "$BARE" --grid --size 2560x1920 --out 640x480 "$TMP/bs.png" ;;
    frames) once bare_frames "$TMP/bf" "$BARE" --out 640x480 --frames 36 "$TMP/bf" ;;  # no grid, as the turntable
  esac
}

JOBS="thumb bmp png ss4 frames"
i=0
while [ $i -lt "$N" ]; do
  for j in $JOBS; do
    job "" "$TOOL" "$j"
    bare "$j"
    [ -n "${BEFORE:-}" ] && job before_ "$BEFORE" "$j"
  done
  i=$((i + 1))
done

stats() {  # file: median min max
  sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[1], v[NR] }'
}
printf '%-8s %-22s %-22s %-22s %-8s %s\n' job orvel-scene bare "before" ratio "bytes (orvel, bare, before)"
for j in $JOBS; do
  o=$(stats "$TMP/$j") b=$(stats "$TMP/bare_$j")
  w="-" ws="-"
  [ -f "$TMP/before_$j" ] && w=$(stats "$TMP/before_$j") && ws=$(cat "$TMP/before_$j.size")
  printf '%-8s %-22s %-22s %-22s %-8s %s\n' "$j" "$(echo "$o" | awk '{ printf "%d (%d-%d)", $1, $2, $3 }')" \
    "$(echo "$b" | awk '{ printf "%d (%d-%d)", $1, $2, $3 }')" \
    "$(echo "$w" | awk 'NF == 3 { printf "%d (%d-%d)", $1, $2, $3 } NF != 3 { print "-" }')" \
    "$(echo "$o $b" | awk '{ printf "%.2f", $1 / $4 }')" \
    "$(cat "$TMP/$j.size") $(cat "$TMP/bare_$j.size") $ws"
done
