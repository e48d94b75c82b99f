// Benchmark hook: counts frames and, on SIGUSR1, writes "frames N" with the count so far
// to standard output, so a script outside can measure the frame rate over a time window.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

namespace orvel::bench {

inline std::atomic<int64_t> framesCounted{0};

inline void CountFrame() { framesCounted.fetch_add(1, std::memory_order_relaxed); }

// Installs the SIGUSR1 handler; the write is async-signal-safe.
inline void ReportFramesOnSignal() {
  struct sigaction sa = {};
  sa.sa_handler = [](int) {
    char buf[32];
    int64_t n = framesCounted.load(std::memory_order_relaxed);
    char digits[24];
    int k = 0;
    do {
      digits[k++] = char('0' + n % 10);
      n /= 10;
    } while (n > 0 && k < 24);
    const char head[] = "frames ";
    int len = 0;
    for (const char* p = head; *p; ++p) buf[len++] = *p;
    while (k > 0) buf[len++] = digits[--k];
    buf[len++] = '\n';
    ssize_t written = write(STDOUT_FILENO, buf, size_t(len));
    (void)written;
  };
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &sa, nullptr);
}

}  // namespace orvel::bench
