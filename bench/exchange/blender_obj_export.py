# Blender's OBJ export of a scene, the reference of bench/exchange/obj_export.sh: the OBJ
# given is imported into an empty scene, then the export call is timed, then its OBJ, its
# MTL and their folder are fsynced as orvel's export syncs them (timed apart).
# Usage: blender -b --factory-startup -noaudio --python blender_obj_export.py -- IN.obj OUT.obj
import os
import sys
import time

import bpy

args = sys.argv[sys.argv.index("--") + 1:]
source, out = args[0], args[1]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.wm.obj_import(filepath=source)
t0 = time.perf_counter()
bpy.ops.wm.obj_export(filepath=out, export_uv=False, export_normals=True,
                      export_materials=True, export_triangulated_mesh=False,
                      apply_modifiers=False)
t1 = time.perf_counter()
for path in (out, os.path.splitext(out)[0] + ".mtl", os.path.dirname(out) or "."):
    fd = os.open(path, os.O_RDONLY)
    os.fsync(fd)
    os.close(fd)
t2 = time.perf_counter()
print("blender export_ms=%.2f sync_ms=%.2f total_ms=%.2f bytes=%d" %
      ((t1 - t0) * 1000, (t2 - t1) * 1000, (t2 - t0) * 1000, os.path.getsize(out)))
