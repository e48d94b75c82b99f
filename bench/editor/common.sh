# Shared by the editor benchmark scripts: the virtual display, a private home for the
# programs, and medians with ranges. Source it after setting BUILD.
ORVEL="$BUILD/bin/orvel"
BARE="$BUILD/bench/editor/bench_bare_gl"
PIXEL="$BUILD/bench/editor/bench_first_pixel"
for p in "$ORVEL" "$BARE" "$PIXEL"; do
  [ -x "$p" ] || { echo "build $(basename "$p") first (in $BUILD)" >&2; exit 1; }
done

# Each program gets an empty home, so no user settings or recovery file change a run.
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export HOME="$TMP/home" XDG_CONFIG_HOME="$TMP/home/.config" XDG_DATA_HOME="$TMP/home/.local/share"
export XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# "median min max" of the numbers in column $1 of file $2 (values "nan" left out).
stats() {
  awk -v c="$1" '$c != "nan" { print $c }' "$2" | sort -g | awk '{ v[NR] = $1 }
    END { if (NR == 0) { print "- - -"; exit }
          m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
          printf "%g %g %g\n", m, v[1], v[NR] }'
}

# "median (min-max)" of column $1 of file $2, for the tables.
show() {
  stats "$1" "$2" | awk '{ printf "%s (%s-%s)", $1, $2, $3 }'
}
