#!/usr/bin/env bash
# The 5M-triangle model against the reference programs, in fresh processes, interleaved
# round by round:
#   - memory and time: `orvel-scene render --model FILE` into a 64x48 PNG against f3d's
#     `--output` of the same file at the same size (when f3d is installed; it needs a
#     display: DISPLAY, or a virtual X server when xvfb-run is there), each watched from
#     outside by model_peak.py (peak, resident when the picture exists, wall time);
#   - the STL load with its first 64x48 frame against a plain read of the file and a bare
#     one-draw frame of the same triangles (exchange_mesh_bench first-ours / first-bare);
#   - the OBJ reader alone on a 1M-triangle file, with normals (m1) and without (m1v),
#     against Blender's importer call (when Blender is installed; its start-up is not
#     counted).
# Usage: model_peak.sh BUILD_DIR [ROUNDS [MESH_DIR]]
# MESH_DIR (default /tmp/orvel-model-peak) holds the generated meshes, about 1 GB; it is
# deleted at the end.
set -euo pipefail
BUILD="$(cd "${1:?build folder}" && pwd)"
ROUNDS="${2:-5}"
DIR="${3:-/tmp/orvel-model-peak}"
HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
TOOL="$BUILD/bin/orvel-scene"
BENCH="$BUILD/bench/exchange/exchange_mesh_bench"
MAKER="$BUILD/bench/exchange/exchange_big_mesh"
WATCH="$HERE/model_peak.py"
FORMATS=(stl ply obj glb)
mkdir -p "$DIR"
out="$DIR/results.txt"
trap 'rm -rf "$DIR"' EXIT
: >"$out"

for f in "${FORMATS[@]}"; do "$MAKER" "$f" "$DIR/m5.$f" 5000000 >/dev/null; done
"$MAKER" obj "$DIR/m1.obj" 1000000 >/dev/null
"$MAKER" objv "$DIR/m1v.obj" 1000000 >/dev/null
"$TOOL" build - "$DIR/empty.3dx" <<<'{"Signature":"3dx"}'

F3D=()
if command -v f3d >/dev/null; then
  if [[ -n "${DISPLAY:-}" ]]; then
    F3D=(f3d)
  elif command -v xvfb-run >/dev/null; then
    F3D=(xvfb-run -a -s '-screen 0 1280x1024x24' f3d)
  fi
fi
BLENDER=""
if command -v blender >/dev/null; then BLENDER=blender; fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
for ((r = 0; r < ROUNDS; r++)); do
  for f in "${FORMATS[@]}"; do
    echo "ours $f $("$WATCH" "$DIR/o.png" "$TOOL" render "$DIR/empty.3dx" "$DIR/o.png" \
      --size 64x48 --model "$DIR/m5.$f")" >>"$out"
    if ((${#F3D[@]})); then
      echo "f3d $f $("$WATCH" "$DIR/f.png" "${F3D[@]}" --output "$DIR/f.png" \
        --resolution 64,48 "$DIR/m5.$f")" >>"$out"
    fi
  done
  echo "first-ours stl $("$BENCH" first-ours "$DIR/m5.stl")" >>"$out"
  echo "first-bare stl $("$BENCH" first-bare "$DIR/m5.stl")" >>"$out"
  for obj in m1 m1v; do
    echo "read-ours $obj.obj $("$BENCH" load-ours "$DIR/$obj.obj")" >>"$out"
    if [[ -n "$BLENDER" ]]; then
      ms=$("$BLENDER" -b --factory-startup --python-expr "
import bpy, time
bpy.ops.wm.read_factory_settings(use_empty=True)
t = time.perf_counter()
bpy.ops.wm.obj_import(filepath='$DIR/$obj.obj')
print('IMPORT_MS=%.1f' % ((time.perf_counter() - t) * 1000))
" 2>/dev/null | sed -n 's/^IMPORT_MS=//p')
      echo "read-blender $obj.obj ms=$ms" >>"$out"
    fi
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)" >&2

# Median [lowest, highest] of each figure per program and file.
awk -v labels=2 -v digits=1 -f "$HERE/medians.awk" "$out"
