# Shared by the editor benchmark scripts: the virtual display, a private home for the
# programs, and medians with ranges. Source it after setting BUILD, with the script's own
# arguments: without a display the script starts again under a virtual one.
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s '-screen 0 1280x1024x24' "$0" "$@"
fi
# The CPU scripts' arguments after the build folder: SECONDS (10) and ROUNDS (5).
SECS=${2:-10}
ROUNDS=${3:-5}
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

# CPU of a program over SECS seconds after 3 s of settling: "measure NAME command..."
# appends "program% xserver% fps" to $TMP/NAME (user + system time as a share of one
# core, and the frame rate from the program's SIGUSR1 frame counts). The program must
# report its frames (ORVEL_BENCH_FRAMES=1 is set for it) unless NAME is "before".
ticks() {  # utime + stime of a pid in clock ticks (fields 14 and 15 of its stat)
  sed 's/^.*) //' "/proc/$1/stat" | awk '{ print $12 + $13 }'
}

frames() {  # the last "frames N" a program wrote into file $1
  sed -n 's/^frames //p' "$1" | tail -n 1
}

measure() {
  # The X server's lock file holds its pid.
  XPID=${XPID:-$(tr -d ' ' <"/tmp/.X${DISPLAY#:}-lock")}
  name=$1
  shift
  out="$TMP/out"
  env ORVEL_BENCH_FRAMES=1 "$@" >"$out" 2>/dev/null &
  pid=$!
  # A build without the frame count would end on SIGUSR1: its frame rate stays unknown.
  count=true
  [ "$name" = before ] && count=false
  sleep 3
  $count && kill -USR1 "$pid"
  a=$(ticks "$pid")
  xa=$(ticks "$XPID")
  sleep "$SECS"
  $count && kill -USR1 "$pid"
  b=$(ticks "$pid")
  xb=$(ticks "$XPID")
  sleep 0.2
  fb=$(frames "$out")
  fa=$(sed -n 's/^frames //p' "$out" | tail -n 2 | head -n 1)
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  awk -v a="$a" -v b="$b" -v xa="$xa" -v xb="$xb" -v fa="$fa" -v fb="$fb" \
    -v hz="$(getconf CLK_TCK)" -v s="$SECS" \
    'BEGIN { printf "%.1f %.1f %s\n", 100 * (b - a) / hz / s, 100 * (xb - xa) / hz / s,
             fb == "" ? "nan" : sprintf("%.1f", (fb - fa) / s) }' >>"$TMP/$name"
}


# The editor's view size in pixels, "W H", from a short run of the editor with an empty
# scene, for a bare window of the same size.
view_size() {
  env ORVEL_BENCH_FRAMES=1 "$ORVEL" >"$TMP/size" 2>/dev/null &
  vpid=$!
  sleep 3
  kill "$vpid"
  wait "$vpid" 2>/dev/null || true
  vsize=$(sed -n 's/^view-size //p' "$TMP/size" | head -n 1)
  [ -n "$vsize" ] || { echo "the editor did not tell its view size" >&2; exit 1; }
  echo "$vsize"
}

# ROUNDS rounds of "run NAME" over the programs named in $1, round r starting at program
# r (mod their number) and going round.
rounds() {
  progs=$1
  r=0
  while [ "$r" -lt "$ROUNDS" ]; do
    set -- $progs
    k=$((r % $#))
    while [ "$k" -gt 0 ]; do
      first=$1
      shift
      set -- "$@" "$first"
      k=$((k - 1))
    done
    for p in "$@"; do run "$p"; done
    r=$((r + 1))
  done
}

# A table of "program, process CPU, X server CPU, frames per second, ratio": the header,
# then "row NAME LABEL" for each program (the ratio from $TMP/NAME.ratio where there is one).
table_head() {
  printf '%-44s %-22s %-17s %-20s %s\n' "program" "process, % of a core" "X server, %" \
    "frames per second" "ratio"
}
row() {
  r1="-"
  [ -f "$TMP/$1.ratio" ] && r1=$(show 1 "$TMP/$1.ratio")
  printf '%-44s %-22s %-17s %-20s %s\n' "$2" "$(show 1 "$TMP/$1")" "$(show 2 "$TMP/$1")" \
    "$(show 3 "$TMP/$1")" "$r1"
}

# Writes the benchmarks' full scene (99 objects) into $TMP and prints its path.
full_scene() {
  "$BUILD/bench/editor/bench_full_scene" "$TMP/full.3dx"
  echo "$TMP/full.3dx"
}
