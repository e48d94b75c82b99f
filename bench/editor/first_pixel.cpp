// The outside start-up clock: starts a program and polls the X screen until a strip of
// pixels shows the program's first view frame, then prints the time from launch and ends
// the program. The program's own standard output passes through.
// Usage: bench_first_pixel X Y R G B -- PROGRAM [ARGS...]
//   A strip of kStrip pixels from (X, Y) to the right counts as shown when at least half
//   of them are within kTolerance of the colour (R, G, B).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

constexpr int kStrip = 64;
constexpr int kTolerance = 3;
constexpr double kTimeoutMs = 20000;

int Matching(Display* d, Window root, int x, int y, const int rgb[3]) {
  XImage* img = XGetImage(d, root, x, y, kStrip, 1, AllPlanes, ZPixmap);
  if (!img) return 0;
  int n = 0;
  for (int i = 0; i < kStrip; ++i) {
    const unsigned long p = XGetPixel(img, i, 0);
    const int c[3] = {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    n += std::abs(c[0] - rgb[0]) <= kTolerance && std::abs(c[1] - rgb[1]) <= kTolerance &&
         std::abs(c[2] - rgb[2]) <= kTolerance;
  }
  XDestroyImage(img);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 8 || std::strcmp(argv[6], "--") != 0) {
    std::fprintf(stderr, "usage: %s X Y R G B -- PROGRAM [ARGS...]\n", argv[0]);
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int rgb[3] = {std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5])};
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(d);
  if (Matching(d, root, x, y, rgb) >= kStrip / 2) {
    std::fprintf(stderr, "the screen shows the colour before the program starts\n");
    return 2;
  }

  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[7], argv + 7);
    std::perror("exec");
    _exit(127);
  }
  double ms = -1;
  for (;;) {
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (Matching(d, root, x, y, rgb) >= kStrip / 2) {
      ms = now;
      break;
    }
    if (now > kTimeoutMs || waitpid(child, nullptr, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
  XCloseDisplay(d);
  if (ms < 0) {
    std::fprintf(stderr, "the first frame never showed\n");
    return 1;
  }
  std::printf("screen-first-pixel-ms %.1f\n", ms);
  return 0;
}
