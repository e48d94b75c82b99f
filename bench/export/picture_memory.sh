#!/usr/bin/env bash
# Interleaved runs of export_picture_memory, whole and by rows, on the same picture:
#   picture_memory.sh BUILD_DIR WIDTH HEIGHT SMOOTHING [RUNS]
# The pictures go to a folder under /tmp, removed at the end.
set -euo pipefail
build=$1 w=$2 h=$3 n=$4 runs=${5:-3}
bin=$build/bench/export/export_picture_memory
tmp=$(mktemp -d /tmp/picture_memory.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
for ((i = 0; i < runs; i++)); do
  for way in whole rows; do "$bin" "$way" "$w" "$h" "$n" "$tmp/$way.png"; done
done
