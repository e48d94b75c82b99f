#!/bin/sh
# Runs the turntable benchmarks interleaved: N rounds, each round every benchmark once (a
# fresh process each), so a busy machine slows all of them alike. Prints, per benchmark,
# the median and range of the rounds' wall times, and the bytes per frame of each output.
# Usage: bench/animation/turntable.sh BUILD_DIR [N]
set -eu
BUILD=${1:?build folder}
N=${2:-5}
BIN="$BUILD/bench/animation/animation_turntable_bench"
[ -x "$BIN" ] || { echo "build animation_turntable_bench first" >&2; exit 1; }
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
NAMES=$("$BIN" --benchmark_list_tests)
i=0
while [ $i -lt "$N" ]; do
  for name in $NAMES; do
    "$BIN" --benchmark_filter="^$name\$" --benchmark_min_time=0 --benchmark_format=csv \
      2>/dev/null | grep "^\"$name\"" >>"$TMP/all.csv" || true
  done
  i=$((i + 1))
done
python3 - "$TMP/all.csv" <<'PY'
import csv, statistics, sys
rows = {}
sizes = {}
for r in csv.reader(open(sys.argv[1])):
    name, real = r[0], float(r[2])
    rows.setdefault(name, []).append(real)
    if len(r) > 10 and r[-1]:
        try:
            sizes[name] = float(r[-1])
        except ValueError:
            pass
print("| benchmark | median ms | range ms | bytes per frame |")
print("|---|---|---|---|")
for name, times in rows.items():
    size = "%.0f" % sizes[name] if name in sizes else ""
    print("| %s | %.0f | %.0f–%.0f | %s |" % (name, statistics.median(times), min(times), max(times), size))
PY
