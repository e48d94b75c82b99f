#!/usr/bin/env python3
"""Runs one program that loads a mesh and writes its first frame as a picture, watching it
from outside the same way whatever the program: /proc/PID/status every 2 ms.

  model_peak.py OUT_PICTURE COMMAND...

Prints "ms=… peak_mb=… resident_mb=…": the wall time to the end of the process, the peak
resident size (VmHWM) and the resident size (VmRSS) seen when the picture first exists,
that is after the first frame with the model still loaded (nan when the process ended
before it was seen). The picture is removed first."""
import os
import signal
import subprocess
import sys
import time


def status(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            text = f.read()
    except OSError:
        return None
    values = {}
    for line in text.splitlines():
        key, _, rest = line.partition(":")
        if key in ("VmHWM", "VmRSS"):
            values[key] = int(rest.split()[0]) / 1024.0
    return values if len(values) == 2 else None


def main():
    out, command = sys.argv[1], sys.argv[2:]
    if os.path.exists(out):
        os.remove(out)
    start = time.monotonic()
    proc = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    peak = 0.0
    resident = None
    while proc.poll() is None:
        s = status(proc.pid)
        if s:
            peak = max(peak, s["VmHWM"])
            if resident is None and os.path.exists(out):
                # Held still while it is read, so that its exit does not free the model first.
                os.kill(proc.pid, signal.SIGSTOP)
                s = status(proc.pid) or s
                resident = s["VmRSS"]
                peak = max(peak, s["VmHWM"])
                os.kill(proc.pid, signal.SIGCONT)
        time.sleep(0.002)
    ms = (time.monotonic() - start) * 1000
    if proc.returncode != 0 or not os.path.exists(out):
        print(f"failed rc={proc.returncode}", file=sys.stderr)
        return 1
    shown = f"{resident:.1f}" if resident is not None else "nan"
    print(f"ms={ms:.1f} peak_mb={peak:.1f} resident_mb={shown}")
    return 0


sys.exit(main())
