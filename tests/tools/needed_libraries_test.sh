#!/usr/bin/env bash
# orvel-scene renders offscreen and runs where there is no desktop: the libraries it needs
# hold no Qt Widgets and no X11; lib3mf (with its zip and crypto libraries) is loaded only
# when a 3MF file is read, not at every start. (A build that links only what is used drops
# the unused ones by itself; the sanitized build links every library named, so there this
# reads what the build files give the program.)
# Usage: needed_libraries_test.sh PROGRAM
set -euo pipefail
program="$1"
needed="$(readelf --dynamic --wide "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')"
if [[ -z "$needed" ]]; then
  echo "no needed libraries read from $program" >&2
  exit 1
fi
# A library it does need, so an empty or garbled read cannot pass.
if ! grep -qx 'libQt6Gui\.so\.6' <<<"$needed"; then
  echo "$program does not need libQt6Gui.so.6; read: $needed" >&2
  exit 1
fi
if banned="$(grep -E '^lib(Qt6Widgets|Qt6OpenGLWidgets|X11|X11-xcb|xcb|3MF|zip)\.so' <<<"$needed")"; then
  echo "$program needs what it must not:" >&2
  echo "$banned" >&2
  exit 1
fi
