#!/usr/bin/env bash
# Sets up and builds orvel with every warning an error, then runs every test; the tests
# that need no display run once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer, which sits beside the main build folder (build-asan). Tests
# that need a display run under a virtual X server when there is none. Exits non-zero on
# any failure, and when a C++ file differs from the tree's .clang-format.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${ORVEL_BUILD_DIR:-$ROOT/build}"
SANITIZED="$BUILD-asan"

if [[ "${1:-}" != "--run-only" ]]; then
  "$ROOT/scripts/setup.sh" strict
  ORVEL_BUILD_DIR="$SANITIZED" "$ROOT/scripts/setup.sh" asan
  if [[ -z "${DISPLAY:-}" ]]; then
    exec xvfb-run -a -s '-screen 0 1280x1024x24' "$ROOT/scripts/test.sh" --run-only
  fi
fi

# The suites run with a temporary folder of their own, so that whatever a test leaves
# behind shows: the run fails when anything is left in it. The session's runtime folder
# (which Qt makes where none is set) lies beside it, as it belongs to the session.
# The folder is open to every user like the system's own, as tests run programs as other
# users.
SCRATCH="$(mktemp -d "${TMPDIR:-/tmp}/orvel-tests.XXXXXX")"
trap 'rm -rf "$SCRATCH"' EXIT
chmod 755 "$SCRATCH"
mkdir -m 1777 "$SCRATCH/tmp"
mkdir -m 700 "$SCRATCH/runtime"
export TMPDIR="$SCRATCH/tmp"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$SCRATCH/runtime}"

# Headless tests in parallel, in the main and the sanitized build, then the display tests
# one at a time: they open full-screen windows and take screenshots, which must not cross.
rc=0
"$ROOT/scripts/check-format.sh" || rc=1
ctest --test-dir "$BUILD" --output-on-failure -LE gl -j "$(nproc)" || rc=1
# The sanitized run goes without the display, as headless tests run anywhere: what a
# display's libraries load and leave behind is none of ours.
env -u DISPLAY -u WAYLAND_DISPLAY \
  ctest --test-dir "$SANITIZED" --output-on-failure -LE gl -j "$(nproc)" || rc=1
ctest --test-dir "$BUILD" --output-on-failure -L gl || rc=1
if [[ -n "$(ls -A "$TMPDIR")" ]]; then
  echo "test.sh: the tests left these in their temporary folder:" >&2
  ls -A "$TMPDIR" | sed 's/^/  /' >&2
  rc=1
fi
exit $rc
