#!/usr/bin/env bash
# Interleaved runs of exchange_mesh_bench, each a fresh process: per round the model
# command's STL load, the plain reader's, the renderer's frame and the bare one-VBO frame.
# Prints the median and range of each figure.
# Usage: mesh_bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
BUILD="${1:?build folder}"
ROUNDS="${2:-7}"
PROG="$BUILD/bench/exchange/exchange_mesh_bench"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
file="$dir/sphere.stl"
"$PROG" make "$file" >/dev/null
out="$dir/runs"
for ((i = 0; i < ROUNDS; i++)); do
  for mode in load-ours load-plain frame-ours frame-bare; do
    echo "$mode $("$PROG" "$mode" "$file")" >>"$out"
  done
done
awk -f "$(dirname "$0")/medians.awk" "$out"
