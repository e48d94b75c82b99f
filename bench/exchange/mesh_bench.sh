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
awk '
  {
    for (i = 2; i <= NF; i++) {
      split($i, kv, "=")
      key = $1 " " kv[1]
      n[key]++; v[key, n[key]] = kv[2] + 0
      if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
    }
  }
  END {
    for (k = 1; k <= keys; k++) {
      key = order[k]; m = n[key]
      for (i = 1; i <= m; i++) a[i] = v[key, i]
      for (i = 2; i <= m; i++) { x = a[i]; j = i - 1; while (j > 0 && a[j] > x) { a[j + 1] = a[j]; j-- } a[j + 1] = x }
      med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
      printf "%-24s %10.2f  [%.2f, %.2f]  (%d runs)\n", key, med, a[1], a[m], m
    }
  }' "$out"
