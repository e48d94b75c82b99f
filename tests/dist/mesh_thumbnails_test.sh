#!/usr/bin/env bash
# Mesh files get thumbnails as a file manager makes them: the type found by GIO with the
# installed database, the thumbnailer entry that lists it, its Exec line run with the field
# codes filled in. Each picture is the mesh, lit, framed with a margin.
# Usage: mesh_thumbnails_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$(realpath "$1")"
SRC="$(realpath "$2")"
STAGE="$(mktemp -d)"
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v gio >/dev/null || { echo "gio is not installed"; exit 77; }

cmake --install "$BUILD" --prefix "$STAGE/usr" > "$STAGE/install.log"
entry="$STAGE/usr/share/thumbnailers/orvel.thumbnailer"
exec_line=$(sed -n 's/^Exec=//p' "$entry")
types=";$(sed -n 's/^MimeType=//p' "$entry")"
tool="$STAGE/usr/bin/orvel-scene"

# Meshes other programs would have written: the demo scene exported to each format the
# exporter has, and an OFF file by hand.
mkdir "$STAGE/files"
for ext in stl 3mf glb gltf obj ply; do
  "$tool" export "$SRC/examples/demo.3dx" "$STAGE/files/demo.$ext" || fail "export to .$ext"
done
cat > "$STAGE/files/cube.off" <<'MESH'
OFF
8 6 0
-1 -1 -1
1 -1 -1
1 1 -1
-1 1 -1
-1 -1 1
1 -1 1
1 1 1
-1 1 1
4 0 3 2 1
4 4 5 6 7
4 0 1 5 4
4 2 3 7 6
4 1 2 6 5
4 0 4 7 3
MESH

for f in "$STAGE"/files/{cube.off,demo.{stl,3mf,glb,gltf,obj,ply}}; do  # not the .mtl
  name=$(basename "$f")
  type=$(env XDG_DATA_HOME="$STAGE/nohome" XDG_DATA_DIRS="$STAGE/usr/share:/usr/share" \
    gio info -a standard::content-type "$f" | sed -n 's/^ *standard::content-type: //p')
  [[ $types == *";$type;"* ]] || fail "$name is seen as '$type', which the thumbnailer does not list"
  out="$STAGE/$name.png"
  : > "$out"  # the service creates the output and reads it back
  cmd=${exec_line//%i/$f}
  cmd=${cmd//%o/$out}
  cmd=${cmd//%s/128}
  cmd=${cmd//%u/file:\/\/$f}
  (cd "$STAGE" && env -u DISPLAY PATH="$STAGE/usr/bin:$PATH" bash -c "$cmd") ||
    fail "$name: $cmd"
  [[ $(identify -format '%m %wx%h' "$out") == "PNG 128x96" ]] || fail "$name: $(identify "$out")"
  # The silhouette (every pixel off the grey background): framed, uncut.
  box=$(convert "$out" -depth 8 txt:- | awk -F'[ :,()]+' 'NR > 1 {
    x = $1; y = $2; r = $3; g = $4; b = $5
    d = (r > 77 ? r - 77 : 77 - r) + (g > 77 ? g - 77 : 77 - g) + (b > 77 ? b - 77 : 77 - b)
    if (d > 24) {
      if (n++ == 0) { x0 = x1 = x; y0 = y1 = y }
      if (x < x0) x0 = x; if (x > x1) x1 = x; if (y < y0) y0 = y; if (y > y1) y1 = y
    }
  } END { print n + 0, x0 + 0, x1 + 0, y0 + 0, y1 + 0 }')
  read -r n x0 x1 y0 y1 <<<"$box"
  ((n > 800)) || fail "$name: the mesh covers $n pixels"
  ((x0 > 0 && y0 > 0 && x1 < 127 && y1 < 95)) || fail "$name: cut at an edge ($box)"
  w=$((x1 - x0 + 1)) h=$((y1 - y0 + 1))
  # The tighter way fills 80 to 95 %: 102..122 of 128 across or 77..91 of 96 down.
  ((w * 96 >= h * 128 ? (w >= 100 && w <= 122) : (h >= 75 && h <= 92))) ||
    fail "$name: the silhouette is ${w}x${h} of 128x96"
  echo "$name ($type): ${w}x${h}, $n pixels"
done
echo "mesh thumbnails OK"
