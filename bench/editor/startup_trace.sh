#!/bin/sh
# Where the editor's start goes: N runs of orvel with ORVEL_BENCH_TRACE=1 (each point of
# its start on standard error, in ms since the process started) taking turns with the
# bare QOpenGLWindow in a container (its first frame, in the process), under Xvfb; the
# median and range of every point over the runs.
# Usage: bench/editor/startup_trace.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-9}
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/common.sh"

k=0
while [ "$k" -lt "$N" ]; do
  env ORVEL_BENCH_FIRST_FRAME=1 "$BARE" --window 2>/dev/null |
    sed -n 's/^first-frame-ms /bare window: first frame drawn\t/p' >>"$TMP/points"
  env ORVEL_BENCH_FIRST_FRAME=1 ORVEL_BENCH_TRACE=1 "$ORVEL" 2>&1 >/dev/null |
    sed -n 's/^trace-ms *\([0-9.]*\) \(.*\)$/orvel: \2\t\1/p' >>"$TMP/points"
  k=$((k + 1))
done

echo "start-up points, $N runs each, ms since the process started: median (min-max)"
cut -f1 "$TMP/points" | awk '!seen[$0]++' | while IFS= read -r point; do
  awk -F '\t' -v p="$point" '$1 == p { print $2 }' "$TMP/points" >"$TMP/one"
  printf '%-48s %s\n' "$point" "$(show 1 "$TMP/one")"
done
