#!/usr/bin/env bash
# Interleaved runs of exchange_export_bench, each a fresh process: per round the full
# scene (11 objects of each kind, texts included) exported to each format in turn.
# Prints the median and range of each figure.
# Usage: export_bench.sh BUILD_DIR [ROUNDS]
set -euo pipefail
BUILD="${1:?build folder}"
ROUNDS="${2:-9}"
PROG="$BUILD/bench/exchange/exchange_export_bench"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
out="$dir/runs"
for ((i = 0; i < ROUNDS; i++)); do
  for ext in .glb .gltf .obj .stl .ply .3mf; do
    echo "$ext $("$PROG" "$ext" "$dir")" >>"$out"
  done
done
awk -f "$(dirname "$0")/medians.awk" "$out"
