#!/usr/bin/env bash
# The OBJ export of the full scene (99 objects, 35,000 triangles), ROUNDS interleaved runs,
# one fresh process each: orvel's export (exchange_export_bench .obj: the scene's meshes
# built, then OBJ and MTL written, fsynced and renamed, the folder synced), the plain writer
# of the same meshes (--plain-obj: no place or normal shared) and, where Blender is installed,
# Blender's OBJ export call on the same scene (the OBJ orvel wrote, imported first; its files
# and folder fsynced after the call, timed apart). Prints the median and range of each figure.
# Usage: obj_export.sh BUILD_DIR [ROUNDS]
set -euo pipefail
BUILD="${1:?build folder}"
ROUNDS="${2:-9}"
HERE="$(cd "$(dirname "$0")" && pwd)"
PROG="$BUILD/bench/exchange/exchange_export_bench"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/orvel" "$dir/plain" "$dir/blender"
out="$dir/runs"
"$PROG" .obj "$dir/orvel" >/dev/null  # the scene Blender imports
cp "$dir/orvel/full.obj" "$dir/orvel/full.mtl" "$dir/"
blender=""
command -v blender >/dev/null && blender=blender
for ((i = 0; i < ROUNDS; i++)); do
  echo "orvel $("$PROG" .obj "$dir/orvel")" >>"$out"
  echo "plain $("$PROG" --plain-obj "$dir/plain")" >>"$out"
  if [[ -n "$blender" ]]; then
    "$blender" -b --factory-startup -noaudio --python "$HERE/blender_obj_export.py" -- \
      "$dir/full.obj" "$dir/blender/full.obj" 2>/dev/null | grep '^blender ' >>"$out"
  fi
done
awk -f "$HERE/medians.awk" "$out"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
