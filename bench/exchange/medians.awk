# Median and range of each figure of interleaved benchmark runs. Input lines: a mode, then
# key=value pairs; output: one line per mode and key, in the order first seen.
# -v labels=N: the first N fields name the run (default 1); -v digits=D: decimals shown
# (default 2).
  BEGIN {
    if (labels == "") labels = 1
    if (digits == "") digits = 2
    width = labels == 1 ? 24 : 32
  }
  {
    label = $1
    for (i = 2; i <= labels; i++) label = label " " $i
    for (i = labels + 1; i <= NF; i++) {
      split($i, kv, "=")
      key = label " " kv[1]
      n[key]++; v[key, n[key]] = kv[2] + 0
      if (!(key in seen)) { seen[key] = 1; order[++keys] = key }
    }
  }
  END {
    for (k = 1; k <= keys; k++) {
      key = order[k]; m = n[key]
      for (i = 1; i <= m; i++) a[i] = v[key, i]
      for (i = 2; i <= m; i++) { x = a[i]; j = i - 1; while (j > 0 && a[j] > x) { a[j + 1] = a[j]; j-- } a[j + 1] = x }
      med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
      printf "%-*s %10.*f  [%.*f, %.*f]  (%d runs)\n", width, key, digits, med, digits, a[1], digits, a[m], m
    }
  }
