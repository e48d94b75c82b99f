// The X screen saver run: settings, scene, the view in the host's window and the frame loop.
#include "saver/XWindowRun.h"

#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <filesystem>

#include "render/LumenXWindow.h"
#include "saver/CXXX.h"
#include "saver/FpsOverlay.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"

namespace orvel::saver {
namespace {

constexpr long kFrameNs = 16'666'667;      // frames paced to 60 a second
constexpr long kWatchdogNs = 700'000'000;  // a frame still drawing then is cut short

volatile sig_atomic_t stopRequested = 0;
timer_t watchdog{};
volatile sig_atomic_t watchdogReady = 0;

void OnStop(int) {
  stopRequested = 1;
  if (watchdogReady) {
    itimerspec t{};
    t.it_value.tv_nsec = kWatchdogNs;
    timer_settime(watchdog, 0, &t, nullptr);
  }
}

// The host asked the program to end and the frame did not finish in time: nothing is held
// that needs saving, so end at once, as asked.
void OnWatchdog(int) { _exit(0); }

void InstallSignals() {
  struct sigaction sa {};
  sigemptyset(&sa.sa_mask);
  sa.sa_handler = OnStop;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  sa.sa_handler = OnWatchdog;
  sigaction(SIGALRM, &sa, nullptr);
  sigevent ev{};
  ev.sigev_notify = SIGEV_SIGNAL;
  ev.sigev_signo = SIGALRM;
  watchdogReady = timer_create(CLOCK_MONOTONIC, &ev, &watchdog) == 0;
}

// Only the view's Init, InitGL and Draw go to the renderer, as in run mode; the frame rate
// goes over the picture when asked for.
class Forward final : public LumenEvents {
 public:
  Forward(CXXX& r, LumenXWindow& view, bool fps) : r_(r), view_(view), fps_(fps) {}
  void Init() override { r_.Init(); }
  void InitGL() override { r_.InitGL(); }
  void Draw() override {
    r_.Draw();
    if (fps_) overlay_.Draw(view_.Width(), view_.Height());
  }

 private:
  CXXX& r_;
  LumenXWindow& view_;
  bool fps_;
  FpsOverlay overlay_;
};

int Fail(const std::string& program, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", program.c_str(), message.c_str());
  return 1;
}

void AddNs(timespec& t, long ns) {
  t.tv_nsec += ns;
  while (t.tv_nsec >= 1'000'000'000) {
    t.tv_nsec -= 1'000'000'000;
    ++t.tv_sec;
  }
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int RunInXWindow(const XRunOptions& options, const std::string& program) {
  InstallSignals();

  if (!mConstants::LoadSettings()) {
    // Nothing stored yet (a fresh account): the spin the host's settings propose by
    // default, so the hack is never a still picture unasked.
    mConstants::SpinSpeed = kHostDefaultSpeed;
    mConstants::SpinX = mConstants::SpinY = 0;
    mConstants::SpinZ = 1;
  }
  if (options.speed) mConstants::SpinSpeed = *options.speed;
  if (options.axes) {
    mConstants::SpinX = (*options.axes)[0];
    mConstants::SpinY = (*options.axes)[1];
    mConstants::SpinZ = (*options.axes)[2];
  }

  if (options.scene) {
    auto read = ReadSceneFile(*options.scene);
    if (!read)
      return Fail(program, "cannot read scene \"" + *options.scene + "\": " + read.error());
    Scene = std::move(read).value();
  } else {
    // As in run mode: "Basa.dll" beside the program, else the user's exported scene; a
    // missing or unreadable file shows the credit text alone.
    const std::filesystem::path programDir(
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString());
    if (auto file = FindSceneFile(programDir)) {
      if (auto read = ReadSceneFile(*file)) Scene = std::move(read).value();
    }
  }

  LumenXWindow view(options.window, options.windowName);
  CXXX renderer(view);
  Forward events(renderer, view, options.fps);
  view.SetEvents(&events);
  view.InitGraphics();
  if (!view.LastError().empty()) return Fail(program, view.LastError());
  view.SetAnimate(true);

  timespec next{};
  clock_gettime(CLOCK_MONOTONIC, &next);
  while (!stopRequested) {
    if (Status st = view.DrawFrame(); !st) {
      // The host ended the run: by a signal, or by destroying the window (a settings
      // dialog closing its preview). Neither is a fault to tell.
      if (stopRequested || view.WindowGone()) break;
      return Fail(program, st.error());
    }
    AddNs(next, kFrameNs);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    if (Before(next, now)) next = now;  // a slow frame: no catching up
    // A signal ends the wait early; the loop then stops.
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr);
  }
  view.SetEvents(nullptr);
  return 0;
}

}  // namespace orvel::saver
