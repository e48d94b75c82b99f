#!/usr/bin/env bash
# Sets up and builds orvel, then runs every test. Tests that need a display run under
# a virtual X server when there is none. Exits non-zero on any failure.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
BUILD="${ORVEL_BUILD_DIR:-$ROOT/build}"

run_ctest() {
  # Headless tests in parallel, then the display tests one at a time: they open
  # full-screen windows and send keys, which must not cross.
  ctest --test-dir "$BUILD" --output-on-failure -LE gl -j "$(nproc)"
  ctest --test-dir "$BUILD" --output-on-failure -L gl
}

if [[ -n "${DISPLAY:-}" ]]; then
  run_ctest
else
  export -f run_ctest
  export BUILD
  xvfb-run -a -s '-screen 0 1280x1024x24' bash -c run_ctest
fi
