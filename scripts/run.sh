#!/usr/bin/env bash
# Sets up and builds orvel, then opens the demo scene in the editor.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${ORVEL_BUILD_DIR:-$ROOT/build}"
SCENE="${1:-$ROOT/examples/demo.3dx}"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "orvel: no display found; the editor needs a desktop session." >&2
  echo "orvel: to render the scene to a picture instead: $BUILD/bin/orvel-scene render \"$SCENE\" scene.bmp" >&2
  exit 1
fi
exec "$BUILD/bin/orvel" "$SCENE"
