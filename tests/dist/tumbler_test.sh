#!/usr/bin/env bash
# A file manager's thumbnail service (tumbler, as Xfce's file manager uses it) makes the
# thumbnails of a scene file and of an STL mesh through the installed thumbnailer entry. tumbler creates the
# output file itself and reads the picture through the handle it holds.
# Usage: tumbler_test.sh BUILD_DIR SOURCE_DIR   (exit 77: tumbler is not installed)
set -euo pipefail
BUILD="$(realpath "$1")"
SRC="$(realpath "$2")"
TUMBLERD=$(ls /usr/lib/*/tumbler-1/tumblerd 2>/dev/null | head -1 || true)
if [[ -z $TUMBLERD ]] || ! command -v dbus-run-session >/dev/null || ! command -v gdbus >/dev/null; then
  echo "tumbler, dbus-run-session or gdbus is not installed"
  exit 77
fi
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$T/usr" > "$T/install.log"
cp "$SRC/examples/demo.3dx" "$T/demo.3dx"
uri="file://$T/demo.3dx"
md5=$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)

cat > "$T/ask.sh" <<'ASK'
#!/usr/bin/env bash
set -euo pipefail
call() {
  gdbus call --session --dest org.freedesktop.thumbnails.Thumbnailer1 \
    --object-path /org/freedesktop/thumbnails/Thumbnailer1 \
    --method "org.freedesktop.thumbnails.Thumbnailer1.$1" "${@:2}"
}
call GetSupported | grep -q "$3" || { echo "tumbler does not offer $3"; exit 1; }
call Queue "['$1']" "['$3']" normal default 0 >/dev/null
# Up to a minute: a sanitized build under a full machine takes seconds for one picture.
for _ in $(seq 1200); do
  [[ -s $2 ]] && exit 0
  sleep 0.05
done
echo "no thumbnail at $2"
exit 1
ASK
chmod +x "$T/ask.sh"
thumb="$T/cache/thumbnails/normal/$md5.png"
# tumbler started by a private session bus, with the installed tree as its data folders.
env XDG_CACHE_HOME="$T/cache" XDG_DATA_HOME="$T/datahome" XDG_CONFIG_HOME="$T/config" \
  XDG_DATA_DIRS="$T/usr/share:/usr/share" PATH="$T/usr/bin:$PATH" \
  dbus-run-session -- "$T/ask.sh" "$uri" "$thumb" application/x-orvel-scene > "$T/session.log" 2>&1 ||
  { cat "$T/session.log"; fail "tumbler made no thumbnail"; }

[[ $(identify -format '%m %wx%h' "$thumb") == "PNG 128x96" ]] || fail "thumbnail is $(identify "$thumb")"
counts=$(convert "$thumb" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 {
  r = $3; g = $4; b = $5
  if (r > 150 && g < 90 && b < 90) red++
  if (g > 150 && r < 110 && b < 110) green++
} END { print red + 0, green + 0 }')
read -r red green <<<"$counts"
((red > 20 && green > 20)) || fail "the thumbnail lacks the demo's objects (red green: $counts)"

# An STL file (the demo exported by the installed tool): the mesh lit, filling the frame.
"$T/usr/bin/orvel-scene" export "$T/demo.3dx" "$T/demo.stl"
uri="file://$T/demo.stl"
md5=$(printf '%s' "$uri" | md5sum | cut -d' ' -f1)
thumb="$T/cache/thumbnails/normal/$md5.png"
env XDG_CACHE_HOME="$T/cache" XDG_DATA_HOME="$T/datahome" XDG_CONFIG_HOME="$T/config" \
  XDG_DATA_DIRS="$T/usr/share:/usr/share" PATH="$T/usr/bin:$PATH" \
  dbus-run-session -- "$T/ask.sh" "$uri" "$thumb" model/stl > "$T/session.log" 2>&1 ||
  { cat "$T/session.log"; fail "tumbler made no thumbnail of the STL"; }
[[ $(identify -format '%m %wx%h' "$thumb") == "PNG 128x96" ]] || fail "STL thumbnail is $(identify "$thumb")"
lit=$(convert "$thumb" -depth 8 txt:- | awk -F'[(),]' 'NR > 1 {
  r = $3; g = $4; b = $5
  if (r < 65 || r > 89 || g < 65 || g > 89 || b < 65 || b > 89) n++  # off the grey background
} END { print n + 0 }')
((lit > 1000)) || fail "the STL thumbnail shows $lit pixels of the mesh"
echo "tumbler thumbnail OK"
