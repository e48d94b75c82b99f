#!/usr/bin/env bash
# Both programs' windows carry the project's icon (_NET_WM_ICON) and the window class of
# their desktop entry, as a desktop's task bar sees them. Needs an X display.
# Usage: window_icon_test.sh BUILD_DIR
set -euo pipefail
BIN="$(realpath "$1")/bin"
[[ -n ${DISPLAY:-} ]] || { echo "needs an X display"; exit 1; }
TMP="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$TMP"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
export XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" XDG_RUNTIME_DIR="$TMP/run"
mkdir -m 700 "$TMP/run"
# Installed, the screensaver is started through its link of this name.
ln -s "$BIN/screensaver" "$TMP/orvel-screensaver"

# Waits for a window of process $1 with the class $2 and prints its properties.
window_of() {
  for _ in $(seq 100); do
    for w in $(xdotool search --pid "$1" 2>/dev/null || true); do
      props=$(xprop -id "$w" WM_CLASS _NET_WM_ICON 2>/dev/null || true)
      if grep -qF "WM_CLASS(STRING) = \"$2\"" <<<"$props" && grep -q 'Icon (' <<<"$props"; then
        echo "$props"
        return 0
      fi
    done
    sleep 0.1
  done
  return 1
}

for run in "orvel:$BIN/orvel" "orvel-screensaver:$TMP/orvel-screensaver /c"; do
  class=${run%%:*}
  cmd=${run#*:}
  $cmd >"$TMP/$class.log" 2>&1 &
  pid=$!
  pids+=("$pid")
  props=$(window_of "$pid" "$class") || fail "$class shows no window of class $class with an icon"
  for size in 16 32 48 128; do
    grep -q "Icon ($size x $size)" <<<"$props" || fail "$class's icon lacks the ${size}x$size picture"
  done
  kill "$pid"
done
echo "window icons OK"
