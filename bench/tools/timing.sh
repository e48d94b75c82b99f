# The timing the benchmark scripts share, sourced by them: one timed run of a command, and
# the report of a file of times. REPORT_WIDTH sets the labels' column (34 by default).

once() {  # out-file command...: runs the command, its wall time in ms appended to out-file
  out=$1
  shift
  t0=$(date +%s%N)
  "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000000 )) >>"$out"
}

report() {  # label file: the median, the range and the count of the times in file
  sort -n "$2" | awk -v l="$1" -v w="${REPORT_WIDTH:-34}" '{ v[NR] = $1 } END {
    printf "%-*s median %6d ms  range %d-%d ms  (%d runs)\n", w, l, v[int((NR + 1) / 2)], v[1], v[NR], NR }'
}
