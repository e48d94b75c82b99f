#!/usr/bin/env bash
# Installs the build into a staging prefix and checks what a desktop sees there: the
# layout, the desktop entry, the scene file type and the thumbnailer entry.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$(realpath "$1")"
SRC="$(realpath "$2")"
STAGE="$(mktemp -d)"
trap 'rm -rf "$STAGE"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=demo_colours.sh
source "$(dirname "${BASH_SOURCE[0]}")/demo_colours.sh"

# The AppStream id the build was given: the editor's desktop entry, icon and metainfo file
# are named after it.
ID=$(sed -n 's/^ORVEL_APPSTREAM_ID:STRING=//p' "$BUILD/CMakeCache.txt")
[[ -n $ID ]] || fail "the build has no AppStream id"

cmake --install "$BUILD" --prefix "$STAGE/usr" > "$STAGE/install.log"
cd "$STAGE/usr"

# The manifest lists every file and link installed (links and manual pages included); the
# desktop caches that the install updated are the caches' own, not the package's.
MANIFEST="$BUILD/install_manifest.txt"
caches="^$STAGE/usr/share/(mime/[^/]+|mime/(application|model)/[^/]+\\.xml|applications/mimeinfo\\.cache)\$"
installed=$(find "$STAGE/usr" \( -type f -o -type l \) | grep -Ev "$caches" | sort)
listed=$(sort -u "$MANIFEST")
missing=$(comm -23 <(echo "$installed") <(echo "$listed"))
[[ -z $missing ]] || fail "installed but not in install_manifest.txt: $missing"
extra=$(comm -13 <(echo "$installed") <(echo "$listed"))
[[ -z $extra ]] || fail "install_manifest.txt lists what is not installed: $extra"

# Programs: two commands, the rest in the private folder, links relative.
for f in bin/orvel-scene libexec/orvel/orvel libexec/orvel/screensaver; do
  [[ -f $f && ! -L $f && -x $f ]] || fail "$f is not an installed program"
done
for link in bin/orvel:../libexec/orvel/orvel bin/orvel-screensaver:../libexec/orvel/screensaver \
            libexec/orvel/Nimbrel.dll:screensaver \
            libexec/xscreensaver/orvel-screensaver:../orvel/screensaver; do
  name="${link%%:*}"
  [[ -L $name ]] || fail "$name is not a link"
  [[ $(readlink "$name") == "${link#*:}" ]] || fail "$name points to $(readlink "$name")"
  [[ -x $name ]] || fail "$name does not reach a program"
done
# The editor finds the screensaver copy beside its real binary.
[[ $(readlink -f bin/orvel) == "$STAGE/usr/libexec/orvel/orvel" ]] || fail "bin/orvel resolves elsewhere"
[[ -e "$(dirname "$(readlink -f bin/orvel)")/Nimbrel.dll" ]] || fail "no Nimbrel.dll beside the editor"

for f in share/applications/$ID.desktop share/applications/orvel-screensaver.desktop \
         share/mime/packages/orvel.xml share/metainfo/$ID.metainfo.xml \
         share/thumbnailers/orvel.thumbnailer share/xscreensaver/config/orvel-screensaver.xml \
         share/icons/hicolor/scalable/apps/$ID.svg share/man/man1/orvel.1.gz \
         share/man/man1/orvel-scene.1.gz share/man/man6/orvel-screensaver.6.gz \
         share/doc/orvel/copyright share/doc/orvel/changelog.gz share/doc/orvel/README.md.gz \
         share/doc/orvel/screenshot.png share/orvel/examples/demo.3dx; do
  [[ -s $f ]] || fail "$f is missing"
done
for size in 16 22 24 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/$ID.png"
  [[ -s $png ]] || fail "$png is missing"
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
  png="share/icons/hicolor/${size}x${size}/mimetypes/application-x-orvel-scene.png"
  [[ $(identify -format '%wx%h' "$png") == "${size}x${size}" ]] || fail "$png is not ${size}x${size}"
done
[[ -s share/icons/hicolor/scalable/mimetypes/application-x-orvel-scene.svg ]] ||
  fail "no scalable scene file icon"
# The scene file type names its own icon, which the theme holds.
grep -q '<icon name="application-x-orvel-scene"/>' share/mime/packages/orvel.xml ||
  fail "the scene file type names another icon"
grep -q 'application/x-orvel-scene:application-x-orvel-scene' share/mime/icons ||
  fail "the MIME database does not give the scene file its icon"
# orvel-scene's completions, where Debian's shells look for them.
for f in share/bash-completion/completions/orvel-scene share/zsh/vendor-completions/_orvel-scene \
         share/fish/vendor_completions.d/orvel-scene.fish; do
  [[ -s $f ]] || fail "$f is missing"
done
bash -n share/bash-completion/completions/orvel-scene || fail "the bash completion is not bash"
for page in share/man/man1/orvel.1.gz share/man/man1/orvel-scene.1.gz share/man/man6/orvel-screensaver.6.gz; do
  gzip -t "$page" || fail "$page is not gzip"
  zcat "$page" | head -1 | grep -q '^\.TH ' || fail "$page has no title line"
done
# The guide and the demo are the tree's own.
zcat share/doc/orvel/README.md.gz | cmp -s - "$SRC/README.md" || fail "README.md.gz is not the README"
cmp -s share/orvel/examples/demo.3dx "$SRC/examples/demo.3dx" || fail "the demo scene differs"

# The manual pages name the folders of this prefix.
zcat share/man/man6/orvel-screensaver.6.gz | grep -qF "$STAGE/usr/libexec/xscreensaver/orvel-screensaver" ||
  fail "orvel-screensaver(6) does not name the installed hack"
zcat share/man/man1/orvel.1.gz | grep -qF "$STAGE/usr/share/orvel/examples/demo.3dx" ||
  fail "orvel(1) does not name the installed demo"
if zcat share/man/man*/*.gz | grep -q '@[A-Z]*DIR@'; then fail "a manual page keeps a placeholder"; fi
# orvel(1) has one OPTIONS section, and its FILES are the names as installed.
[[ $(zcat share/man/man1/orvel.1.gz | grep -c '^\.SH OPTIONS') == 1 ]] ||
  fail "orvel(1) has more than one OPTIONS section"
zcat share/man/man1/orvel.1.gz | grep -qxF ".I $STAGE/usr/share/doc/orvel/README.md.gz" ||
  fail "orvel(1) does not name the installed README.md.gz"
zcat share/man/man1/orvel.1.gz | grep -qF 'recovery\-PID\-' ||
  fail "orvel(1) does not name the recovery files as the editor writes them"

# Installed without DESTDIR: the desktop's caches are made for the prefix.
[[ -s share/mime/mime.cache ]] || fail "update-mime-database did not run on the prefix"
grep -q "application/x-orvel-scene=$ID.desktop" share/applications/mimeinfo.cache ||
  fail "update-desktop-database did not run on the prefix"

# The AppStream description is valid, as built and with the screenshot a homepage gives,
# and the installed tree holds what it names (desktop entry, icon) under its id.
appstreamcli validate --no-net --pedantic share/metainfo/$ID.metainfo.xml ||
  fail "appstreamcli validate"
tree_log=$(appstreamcli validate-tree --no-net --pedantic "$STAGE/usr" 2>&1) ||
  fail "appstreamcli validate-tree: $tree_log"
if grep -qE '^[EWIP]:' <<<"$tree_log"; then fail "appstreamcli validate-tree: $tree_log"; fi
m=share/metainfo/$ID.metainfo.xml
grep -qx "  <id>$ID</id>" $m || fail "the metainfo file's id is not its name"
grep -qx "  <launchable type=\"desktop-id\">$ID.desktop</launchable>" $m || fail "launchable"
grep -q '<developer_name>[^<]' $m || fail "no developer name"
grep -q '<content_rating type="oars-1.1"' $m || fail "no content rating"
grep -q '<release version="[^"]*" date="[0-9-]*">' $m || fail "no dated release"
grep -q '<li>First packaged release' $m || fail "the release notes are not the changelog's"
grep -qx "Icon=$ID" share/applications/$ID.desktop || fail "the editor's entry names another icon"
cmake -DTEMPLATE="$SRC/dist/orvel.metainfo.xml.in" -DOUT="$STAGE/web.metainfo.xml" \
  -DAPPID=org.example.orvel -DCHANGELOG="$SRC/dist/changelog" "-DDEVELOPER=The orvel developers" \
  -DHOMEPAGE=https://orvel.example.org -DSCREENSHOT=screenshot.png -P "$SRC/dist/MetaInfo.cmake"
grep -q '<image type="source" width="1024" height="768">https://orvel.example.org/screenshot.png' \
  "$STAGE/web.metainfo.xml" || fail "no screenshot with a homepage"
appstreamcli validate --no-net --pedantic "$STAGE/web.metainfo.xml" ||
  fail "appstreamcli validate (with the screenshot)"
# The screenshot is the demo drawn by orvel-scene at the size the description gives.
[[ $(identify -format '%m %wx%h' share/doc/orvel/screenshot.png) == "PNG 1024x768" ]] ||
  fail "screenshot is $(identify share/doc/orvel/screenshot.png)"
shot_colours=$(convert share/doc/orvel/screenshot.png -colors 16 -unique-colors txt:- | wc -l)
((shot_colours > 3)) || fail "the screenshot is nearly one colour"

# Nothing beyond the listed places (no test programs, no build leftovers).
unexpected=$(find . -type f -o -type l | grep -Ev '^\./(bin/orvel|bin/orvel-scene|bin/orvel-screensaver|libexec/orvel/(orvel|screensaver|Nimbrel\.dll)|libexec/xscreensaver/orvel-screensaver|share/(applications|mime|thumbnailers|xscreensaver/config|icons/hicolor|man/man[16]|doc/orvel|metainfo|orvel/examples|bash-completion/completions|zsh/vendor-completions|fish/vendor_completions\.d)/.*)$' || true)
[[ -z $unexpected ]] || fail "unexpected files installed: $unexpected"

# The desktop entries are valid and say what the desktop needs.
desktop-file-validate share/applications/$ID.desktop || fail "desktop-file-validate"
grep -qx 'Exec=orvel %f' share/applications/$ID.desktop || fail "Exec line"
grep -qx 'MimeType=application/x-orvel-scene;' share/applications/$ID.desktop || fail "MimeType line"
grep -qx 'Categories=Graphics;3DGraphics;Qt;' share/applications/$ID.desktop || fail "Categories line"
for key in Name GenericName Comment; do
  grep -q "^$key\[ru\]=" share/applications/$ID.desktop || fail "no Russian $key"
done
s=share/applications/orvel-screensaver.desktop
desktop-file-validate $s || fail "desktop-file-validate $s"
grep -qx 'Exec=orvel-screensaver /c' $s || fail "the screensaver entry does not open its settings"
grep -qx "Icon=$ID" $s || fail "the screensaver entry's icon"
# No text sends the user to the hidden export command. orvel-scene's "export" command,
# which writes mesh files, is another one: its two lines in orvel-scene(1) are left out.
if grep -h 'Создать заставку\|export' share/applications/*.desktop \
     share/xscreensaver/config/orvel-screensaver.xml <(zcat share/man/man*/*.gz) |
     grep -qvx '\.B orvel-scene export\|\.BI export " SCENE OUT"'; then
  fail "a desktop text names the hidden export"
fi

# The file type as the desktop sees it: by name, and by signature without a name (the
# database the install made).
cp "$SRC/examples/demo.3dx" "$STAGE/demo.3dx"
cp "$SRC/examples/demo.3dx" "$STAGE/no-extension"
head -c 28053 /dev/zero > "$STAGE/unsigned.3dx"
query() {
  env -u XDG_CURRENT_DESKTOP XDG_DATA_HOME="$STAGE/nohome" XDG_DATA_DIRS="$1" \
    xdg-mime query filetype "$2" 2>/dev/null || true
}
for f in demo.3dx no-extension unsigned.3dx; do
  got=$(query "$STAGE/usr/share" "$STAGE/$f")
  [[ $got == application/x-orvel-scene ]] || fail "$f is seen as '$got'"
done
got=$(query "$STAGE/elsewhere" "$STAGE/demo.3dx")
[[ $got != application/x-orvel-scene ]] || fail "the type is known without the staged database"

# The thumbnailer entry names the program and a size, and serves the type.
t=share/thumbnailers/orvel.thumbnailer
grep -qx '\[Thumbnailer Entry\]' $t || fail "thumbnailer group"
grep -qx 'TryExec=orvel-scene' $t || fail "thumbnailer TryExec"
grep -q '^Exec=orvel-scene thumbnail .*%i.*%o' $t || fail "thumbnailer Exec"
grep -qx 'MimeType=application/x-orvel-scene;model/stl;.*;model/x-off;' $t || fail "thumbnailer MimeType"

# The thumbnailer's own command line, its field codes filled in as a file manager does.
exec_line=$(sed -n 's/^Exec=//p' $t)
thumb="$STAGE/thumb.png"
cmd=${exec_line//%i/$STAGE/demo.3dx}
cmd=${cmd//%o/$thumb}
cmd=${cmd//%s/128}
cmd=${cmd//%u/file:\/\/$STAGE\/demo.3dx}
(cd "$STAGE" && env -u DISPLAY PATH="$STAGE/usr/bin:$PATH" bash -c "$cmd") || fail "thumbnailer: $cmd"
[[ $(identify -format '%m %wx%h' "$thumb") == "PNG 128x96" ]] || fail "thumbnail is $(identify "$thumb")"
# The demo's red sphere, green cube and blue box show.
counts=$(demo_colours "$thumb")
read -r red green blue <<<"$counts"
((red > 20 && green > 20 && blue > 20)) || fail "thumbnail lacks the scene's objects (red green blue: $counts)"

# The xscreensaver description is well-formed XML naming the hack link.
xmllint --noout share/xscreensaver/config/orvel-screensaver.xml 2>/dev/null ||
  python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    share/xscreensaver/config/orvel-screensaver.xml || fail "hack config is not XML"
h=share/xscreensaver/config/orvel-screensaver.xml
grep -q '<screensaver name="orvel-screensaver" _label="Orvel" gl="yes">' $h ||
  fail "hack config names another program, or is not marked as GL"
grep -q '<command arg="--root"/>' $h || fail "hack config does not start the program with --root"
grep -q '<boolean id="showfps" _label="Show frame rate" arg-set="--fps"/>' $h ||
  fail "hack config has no frame rate option"
# orvel-screensaver(6) gives the programs line that lists the hack as "Orvel".
zcat share/man/man6/orvel-screensaver.6.gz |
  grep -qxF '.B "GL: \(dqOrvel\(dq orvel\-screensaver \-\-root \en\e"' ||
  fail "orvel-screensaver(6) lacks the programs line"

# Uninstalled by the manifest, as README says: nothing of ours is left.
xargs -d '\n' rm -f < "$MANIFEST"
left=$(find "$STAGE/usr" \( -type f -o -type l \) | grep -Ev "$caches" || true)
[[ -z $left ]] || fail "left after removing the manifest's files: $left"
echo "install layout OK"
