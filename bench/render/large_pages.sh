#!/bin/sh
# The model load of 5M points with its rows asked for in 2 MB pages against 4 kB pages:
# render_model_memory in a fresh process each run, the two ways alternating, RUNS runs
# each; median and range of each figure (the worst run is the range's top for times).
# Usage: bench/render/large_pages.sh BUILD_DIR [RUNS [POINTS]]
set -eu
BUILD=${1:?build folder}
RUNS=${2:-15}
POINTS=${3:-5000000}
BIN="$BUILD/bench/render/render_model_memory"
HERE=$(cd "$(dirname "$0")" && pwd)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
i=0
while [ "$i" -lt "$RUNS" ]; do
  echo "large $("$BIN" "$POINTS" --large-pages)" >>"$out"
  echo "small $("$BIN" "$POINTS")" >>"$out"
  i=$((i + 1))
done
awk -f "$HERE/../exchange/medians.awk" "$out" | grep -E "load_ms|load_mb_s|first_frame_ms|load_b_per|frame_b_per"
