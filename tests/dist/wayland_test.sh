#!/usr/bin/env bash
# The editor on a Wayland desktop: Qt's Wayland platform, under weston's headless back end
# (no X display at all), opens the demo scene; the view's own BMP snapshot shows the
# scene's red sphere, green cube and blue box. Skipped (77) where weston or Qt's Wayland
# platform is not installed.
# Usage: wayland_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BIN="$(realpath "$1")/bin"
SRC="$(realpath "$2")"
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=demo_colours.sh
source "$(dirname "${BASH_SOURCE[0]}")/demo_colours.sh"
command -v weston >/dev/null ||
  { echo "weston is not installed"; exit 77; }
compgen -G "/usr/lib/*/qt6/plugins/platforms/libqwayland-egl.so" >/dev/null ||
  { echo "qt6-wayland is not installed"; exit 77; }

TMP="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$TMP"
}
trap cleanup EXIT
mkdir -m 700 "$TMP/run"
export XDG_RUNTIME_DIR="$TMP/run" XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
unset DISPLAY
export WAYLAND_DISPLAY=orvel-test

# The kiosk shell shows the editor's window full screen.
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --width=1024 --height=768 \
  --shell=kiosk-shell.so --idle-time=0 >"$TMP/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] && break
  sleep 0.1
done
[[ -S $XDG_RUNTIME_DIR/$WAYLAND_DISPLAY ]] || fail "weston did not start: $(cat "$TMP/weston.log")"

# The editor writes its view, once drawn, as its BMP snapshot and ends.
status=0
ORVEL_TEST_SNAPSHOT="$TMP/view.bmp" QT_QPA_PLATFORM=wayland timeout 60 \
  "$BIN/orvel" "$SRC/examples/demo.3dx" >"$TMP/orvel.log" 2>&1 || status=$?
((status == 0)) || fail "the editor ended with $status: $(cat "$TMP/orvel.log")"
if grep -qi 'xcb\|could not connect' "$TMP/orvel.log"; then
  fail "the editor did not run on Wayland: $(cat "$TMP/orvel.log")"
fi
[[ $(identify -format '%m' "$TMP/view.bmp") == BMP* ]] || fail "no snapshot: $(cat "$TMP/orvel.log")"
size=$(identify -format '%wx%h' "$TMP/view.bmp")
read -r w h <<<"${size/x/ }"
((w > 300 && h > 200)) || fail "the view is only $size"
# The demo's red sphere, green cube and blue box show.
counts=$(demo_colours "$TMP/view.bmp")
read -r red green blue <<<"$counts"
((red > 200 && green > 200 && blue > 200)) ||
  fail "the view does not show the demo scene (red green blue pixels: $counts)"
echo "Wayland OK: a $size view (red green blue pixels: $counts)"
