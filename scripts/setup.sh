#!/usr/bin/env bash
# Installs the Debian packages the build needs (only those missing), then configures
# and builds everything into build/ (or $ORVEL_BUILD_DIR). Safe to run again: it only does
# what is left. Given the name of a preset of CMakePresets.json (strict, asan), it gives the
# build folder that preset's settings first.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ORVEL_BUILD_DIR:-$ROOT/build}"
PRESET="${1:-}"

PACKAGES=(
  build-essential cmake ninja-build pkgconf
  qt6-base-dev libqt6opengl6-dev
  libgl-dev libglu1-mesa-dev libgl1-mesa-dri libegl-dev libegl-mesa0
  libftgl-dev libfreetype-dev libfontconfig-dev fontconfig fonts-comic-neue fonts-dejavu-core
  fonts-liberation qt6-translations-l10n  # the forms' faces by their metrics; Qt's dialogs in Russian
  nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool imagemagick
  libx11-dev librsvg2-bin
  desktop-file-utils shared-mime-info xdg-utils libfile-mimeinfo-perl libxml2-utils
  dpkg-dev lintian
  appstream  # appstreamcli validates the AppStream description
  tumbler dbus libglib2.0-bin  # a file manager's thumbnail service, run on a private bus
  clang-format  # the code style that test.sh checks
  libtinygltf-dev lib3mf-dev zlib1g-dev  # mesh files in and out (3MF parts measured by zlib)
  libpng-dev  # large pictures written row by row
  admesh  # tests read the STL export with a strict reader
  python3  # bench/tools/thumbnail.sh makes its costliest scene with it
  libwebp-dev libgif-dev  # animated WebP and GIF pictures
  ffmpeg  # orvel-scene turntable pipes MP4 and WebM frames to it; its tests read them with ffprobe
  weston qt6-wayland  # the editor tested native on a headless Wayland compositor
  zsh fish  # orvel-scene's completions for them are checked by the shells themselves
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "orvel: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test tools from npm: Node and npm from Debian where the machine has none, then the
# glTF validator (pinned) into the build folder, which the tests find there.
if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
  echo "orvel: installing nodejs npm"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends nodejs npm
fi
GLTF_VALIDATOR_VERSION=2.0.0-dev.3.10
if ! grep -qs "\"version\": \"$GLTF_VALIDATOR_VERSION\"" \
    "$BUILD/npm-tools/node_modules/gltf-validator/package.json"; then
  mkdir -p "$BUILD/npm-tools"
  npm install --prefix "$BUILD/npm-tools" --no-audit --no-fund --no-save \
    "gltf-validator@$GLTF_VALIDATOR_VERSION"
fi

if [[ -n "$PRESET" || ! -f "$BUILD/CMakeCache.txt" ]]; then
  (cd "$ROOT" && cmake --preset "${PRESET:-default}" -B "$BUILD" >/dev/null)
fi
cmake --build "$BUILD" -j "$(nproc)"
