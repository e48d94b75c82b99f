#!/usr/bin/env bash
# scripts/run.sh opens a copy of the demo scene in the build folder, so a Save in the
# editor never writes over the tracked examples/demo.3dx; a copy that holds saved work is
# kept on the next run, and a scene given on the command line is opened as it is.
# Usage: run_test.sh SOURCE_DIR
set -euo pipefail
SRC="$1"
T="$(mktemp -d)"
trap 'rm -rf "$T"' EXIT

mkdir -p "$T/scripts" "$T/examples" "$T/build/bin"
cp "$SRC/scripts/run.sh" "$T/scripts/run.sh"
cp "$SRC/examples/demo.3dx" "$T/examples/demo.3dx"
printf '#!/usr/bin/env bash\n' > "$T/scripts/setup.sh"  # nothing to install or build here
# The editor's stand-in: notes the file it was given and saves into it.
cat > "$T/build/bin/orvel" <<'EDITOR'
#!/usr/bin/env bash
printf '%s\n' "$1" >> "$OPENED_LOG"
printf 'saved' >> "$1"
EDITOR
chmod +x "$T/scripts/run.sh" "$T/scripts/setup.sh" "$T/build/bin/orvel"

fail() { echo "run_test: $*" >&2; exit 1; }
run() { DISPLAY=:99 ORVEL_BUILD_DIR="$T/build" OPENED_LOG="$T/opened" "$T/scripts/run.sh" "$@"; }

run
opened="$(tail -n 1 "$T/opened")"
[[ "$opened" == "$T/build/"* ]] || fail "opened $opened, not a copy in the build folder"
cmp -s "$T/examples/demo.3dx" "$SRC/examples/demo.3dx" || fail "the tracked demo was written to"
head -c "$(stat -c %s "$SRC/examples/demo.3dx")" "$opened" | cmp -s - "$SRC/examples/demo.3dx" ||
  fail "the copy does not start as the demo"

# The second run opens the same copy with the work saved into it.
run
[[ "$(tail -n 1 "$T/opened")" == "$opened" ]] || fail "the second run opened another file"
[[ "$(tail -c 10 "$opened")" == "savedsaved" ]] || fail "the saved copy was replaced"
cmp -s "$T/examples/demo.3dx" "$SRC/examples/demo.3dx" || fail "the tracked demo was written to"

# A scene named on the command line is opened itself.
printf 'x' > "$T/mine.3dx"
run "$T/mine.3dx"
[[ "$(tail -n 1 "$T/opened")" == "$T/mine.3dx" ]] || fail "the named scene was not opened"
echo "run_test: ok"
