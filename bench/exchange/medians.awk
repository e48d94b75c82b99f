# Median and range of each figure of interleaved benchmark runs. Input lines: a mode, then
# key=value pairs; output: one line per mode and key, in the order first seen.
  {
    for (i = 2; i <= NF; i++) {
      split($i, kv, "=")
      key = $1 " " kv[1]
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
      printf "%-24s %10.2f  [%.2f, %.2f]  (%d runs)\n", key, med, a[1], a[m], m
    }
  }
