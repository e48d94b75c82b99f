#!/usr/bin/env bash
# Runs render_model_memory RUNS times at each size, each run a fresh process; with a second
# program (the same tool built on an earlier tree) the two alternate run by run. Prints the
# median and range of each figure per program and size.
# Usage: model_memory.sh BUILD_DIR [RUNS [OTHER_PROGRAM]]
set -euo pipefail
BUILD="${1:?build folder}"
RUNS="${2:-5}"
OTHER="${3:-}"
OURS="$BUILD/bench/render/render_model_memory"
SIZES=(100000 1000000 5000000)
out="$(mktemp)"
trap 'rm -f "$out"' EXIT

for size in "${SIZES[@]}"; do
  for ((i = 0; i < RUNS; i++)); do
    echo "ours $("$OURS" "$size")" >>"$out"
    if [[ -n "$OTHER" ]]; then echo "other $("$OTHER" "$size")" >>"$out"; fi
  done
done

# One line per program, size and figure: median [min, max] of the runs.
awk '
  {
    prog = $1; size = ""
    for (i = 2; i <= NF; i++) {
      split($i, kv, "=")
      if (kv[1] == "points") { size = kv[2]; continue }
      key = prog " " size " " kv[1]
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
      printf "%-42s %10.3f  [%.3f, %.3f]  (%d runs)\n", key, med, a[1], a[m], m
    }
  }' "$out"
