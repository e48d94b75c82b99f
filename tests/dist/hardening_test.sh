#!/usr/bin/env bash
# The programs as built (not only as packaged) carry the hardening Debian asks of its
# packages: full RELRO with immediate binding, position independence, stack protection
# and fortified C library calls.
# Usage: hardening_test.sh BUILD_DIR
set -euo pipefail
BIN="$1/bin"
fail() { echo "FAIL: $*" >&2; exit 1; }
for p in orvel screensaver orvel-scene; do
  f="$BIN/$p"
  [[ -f $f ]] || fail "no $f"
  dyn=$(readelf -dW "$f")
  grep -q 'BIND_NOW' <<<"$dyn" || fail "$p is not linked with -z now"
  grep -q 'Flags:.*PIE' <<<"$dyn" || fail "$p is not position independent"
  readelf -lW "$f" | grep -q 'GNU_RELRO' || fail "$p has no RELRO segment"
  syms=$(nm -D "$f")
  grep -q ' __stack_chk_fail' <<<"$syms" || fail "$p has no stack protector"
  grep -qE ' __[a-z_]+_chk(@|$)' <<<"$syms" || fail "$p calls no fortified functions"
done
echo "hardening OK"
