#!/bin/sh
# Start-up time of orvel against a bare Qt GL program, each run N times (alternating)
# under Xvfb: medians of the in-process first-frame time and of the wall time from
# launch to exit, and orvel's ratios to the bare program (target: at most 1.5).
# A second baseline runs the bare program with shared GL contexts, as the editor needs.
# Usage: bench/editor/startup.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-15}
ORVEL="$BUILD/bin/orvel"
BARE="$BUILD/bench/editor/bench_bare_gl"
[ -x "$ORVEL" ] && [ -x "$BARE" ] || { echo "build orvel and bench_bare_gl first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

once() {  # out-file command... : appends "first_ms wall_ms"
  out=$1
  shift
  t0=$(date +%s%N)
  first=$(env ORVEL_BENCH_FIRST_FRAME=1 "$@" 2>/dev/null | sed -n 's/^first-frame-ms //p')
  t1=$(date +%s%N)
  echo "$first $(( (t1 - t0) / 1000000 ))" >>"$out"
}

median() {  # column file
  sort -n -k"$1" "$2" | awk -v c="$1" '{ v[NR] = $c } END { print v[int((NR + 1) / 2)] }'
}

k=0
while [ "$k" -lt "$N" ]; do
  once "$TMP/bare" "$BARE"
  once "$TMP/shared" env BARE_SHARE_CONTEXTS=1 "$BARE"
  once "$TMP/orvel" "$ORVEL"
  k=$((k + 1))
done

bf=$(median 1 "$TMP/bare"); bw=$(median 2 "$TMP/bare")
sf=$(median 1 "$TMP/shared"); sw=$(median 2 "$TMP/shared")
of=$(median 1 "$TMP/orvel"); ow=$(median 2 "$TMP/orvel")
echo "runs each: $N (medians)"
echo "bare GL widget:          first frame ${bf} ms, launch to exit ${bw} ms"
echo "bare, shared contexts:   first frame ${sf} ms, launch to exit ${sw} ms"
echo "orvel:                   first frame ${of} ms, launch to exit ${ow} ms"
awk -v o="$of" -v b="$bf" -v s="$sf" -v ow="$ow" -v bw="$bw" -v sw="$sw" 'BEGIN {
  printf "ratio to bare:           first frame %.2f, launch to exit %.2f\n", o / b, ow / bw
  printf "ratio to shared bare:    first frame %.2f, launch to exit %.2f\n", o / s, ow / sw
}'
