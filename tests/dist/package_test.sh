#!/usr/bin/env bash
# Builds the Debian package, checks its contents and dependencies, and runs lintian on it.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail
BUILD="$1"
OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$OUT" > "$OUT/cpack.log" 2>&1 ||
  { cat "$OUT/cpack.log"; fail "cpack"; }
debs=("$OUT"/orvel_*.deb)
[[ -f ${debs[0]} ]] || fail "no package made"
deb="${debs[0]}"

list=$(dpkg-deb -c "$deb" | awk '{print $6 ($7 ? " " $7 " " $8 : "")}')
ID=$(sed -n 's/^ORVEL_APPSTREAM_ID:STRING=//p' "$BUILD/CMakeCache.txt")
for want in ./usr/bin/orvel-scene "./usr/bin/orvel -> ../libexec/orvel/orvel" \
            "./usr/bin/orvel-screensaver -> ../libexec/orvel/screensaver" \
            ./usr/share/applications/orvel-screensaver.desktop \
            ./usr/share/metainfo/$ID.metainfo.xml ./usr/share/doc/orvel/README.md.gz \
            ./usr/share/orvel/examples/demo.3dx \
            ./usr/libexec/orvel/orvel ./usr/libexec/orvel/screensaver \
            "./usr/libexec/orvel/Nimbrel.dll -> screensaver" \
            "./usr/libexec/xscreensaver/orvel-screensaver -> ../orvel/screensaver" \
            ./usr/share/applications/$ID.desktop ./usr/share/mime/packages/orvel.xml \
            ./usr/share/thumbnailers/orvel.thumbnailer \
            ./usr/share/xscreensaver/config/orvel-screensaver.xml \
            ./usr/share/icons/hicolor/48x48/apps/$ID.png \
            ./usr/share/icons/hicolor/scalable/apps/$ID.svg \
            ./usr/share/icons/hicolor/48x48/mimetypes/application-x-orvel-scene.png \
            ./usr/share/bash-completion/completions/orvel-scene \
            ./usr/share/zsh/vendor-completions/_orvel-scene \
            ./usr/share/fish/vendor_completions.d/orvel-scene.fish \
            ./usr/share/man/man1/orvel.1.gz ./usr/share/man/man1/orvel-scene.1.gz \
            ./usr/share/man/man6/orvel-screensaver.6.gz ./usr/share/doc/orvel/copyright \
            ./usr/share/doc/orvel/changelog.gz; do
  grep -qxF -- "$want" <<<"$list" || fail "package lacks '$want'"
done
if grep -q '_test\|gltest\|bench' <<<"$list"; then fail "package holds test programs"; fi
# The desktop's caches are the package manager's (its triggers), never shipped.
if grep -q 'mime\.cache\|mimeinfo\.cache' <<<"$list"; then fail "package holds desktop caches"; fi

# Dependencies come from the libraries the programs link (dpkg-shlibdeps).
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libqt6core6 libftgl2 libglu1-mesa libegl1 lib3mf1; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

mkdir "$OUT/tree"
dpkg-deb -x "$deb" "$OUT/tree"
# The manual pages name the installed paths.
zcat "$OUT/tree/usr/share/man/man6/orvel-screensaver.6.gz" |
  grep -qF /usr/libexec/xscreensaver/orvel-screensaver || fail "orvel-screensaver(6) paths"
grep -q 'xscreensaver-gl' <<<"$(dpkg-deb -f "$deb" Suggests)" || fail "Suggests lacks xscreensaver-gl"

# Stripped as Debian strips: no compiler notes left in the programs.
for p in usr/bin/orvel-scene usr/libexec/orvel/orvel usr/libexec/orvel/screensaver; do
  if readelf -SW "$OUT/tree/$p" | grep -q ' \.comment '; then fail "$p keeps its .comment section"; fi
done

# lintian, pedantic and with the informational tags: none at all. It leaves a file of its
# own in the temporary folder, so it gets this test's folder as its temporary one. Its
# spelling check of binaries reads machine code too ("wTH" from the bytes of a compare and
# a jump): a word it finds only outside the program's read-only data is no text of ours
# and is let pass.
report=$(TMPDIR="$OUT" lintian --pedantic -I -E "$deb" 2>/dev/null || true)
echo "$report"
while read -r word file; do
  objcopy -O binary --only-section=.rodata "$OUT/tree/$file" "$OUT/rodata"
  if grep -qaF -- "$word" "$OUT/rodata"; then fail "the text of $file misspells \"$word\""; fi
  report=$(grep -vF "spelling-error-in-binary $word " <<<"$report" || true)
done < <(sed -nE 's/^[A-Z]: [^ ]+: spelling-error-in-binary ([^ ]+) [^[]*\[([^]]+)\]$/\1 \2/p' <<<"$report")
if grep -qE '^[A-Z]: ' <<<"$report"; then fail "lintian reports tags"; fi
echo "package OK"
