#!/usr/bin/env bash
# Sets up and builds orvel, then opens the demo scene (a copy of it in the build folder)
# or the scene file given as the argument in the editor.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${ORVEL_BUILD_DIR:-$ROOT/build}"
if (($#)); then
  SCENE="$1"
else
  # The editor saves into the file it opened: it gets a copy of the demo in the build
  # folder, so the tracked examples/demo.3dx stays as it is. A copy from an earlier run
  # holds what was saved into it and is kept; delete it to start from the demo again.
  SCENE="$BUILD/demo.3dx"
  if [[ ! -e "$SCENE" ]]; then
    mkdir -p "$BUILD"
    cp "$ROOT/examples/demo.3dx" "$SCENE"
  fi
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "orvel: no display found; the editor needs a desktop session." >&2
  echo "orvel: to render the scene to a picture instead: $BUILD/bin/orvel-scene render \"$SCENE\" scene.bmp" >&2
  exit 1
fi
exec "$BUILD/bin/orvel" "$SCENE"
