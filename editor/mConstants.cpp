// The editor's start-up: the splash and its five stages, showing the main window, and
// the program-wide references.
#include "editor/mConstants.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/Commands.h"
#include "editor/EndSignals.h"
#include "editor/FrameCountSignal.h"
#include "editor/frmSplash.h"
#include "export/SaveViewBMP.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"

namespace orvel::mConstants {

void Trace(const char* what) {
  static const bool on = [] {
    const char* v = std::getenv("ORVEL_BENCH_TRACE");
    return v && std::string(v) == "1";
  }();
  if (!on) return;
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart)
          .count();
  std::fprintf(stderr, "trace-ms %7.1f %s\n", ms, what);
}

void Main(const QStringList& args, Platform& platform) {
  Trace("Main");
  Host = &platform;
  // A logout or kill ends the editor as its close box does, keeping the unsaved scene; before
  // the main window shows there is nothing to keep.
  CloseOnEndSignals([] {
    if (MainForm && MainForm->isVisible())
      MainForm->EndBySignal();
    else if (Host)
      Host->Quit();
  });
  // A crash writes the unsaved scene as it was last prepared.
  WriteRecoveryOnCrash();
  CommandLineFile = args.isEmpty() ? QString() : args.first();
  Splash = std::make_unique<frmSplash>();
  Trace("splash made");
  Splash->show();
  Trace("splash shown");
}

void SetLoadText(const QString& text) {
  if (Splash) Splash->ShowLoadText(text);
}

void RunStartStages() {
  SetLoadText(QStringLiteral("Загрузка текста"));
  Scene.Signature = {'Z', 'V', 'N'};

  Trace("stage 1 done");
  SetLoadText(QStringLiteral("Создание графического окна"));
  MainForm = std::make_unique<frmMain>(Host ? *Host : QtPlatform());
  View = MainForm->Lumen1;
  if (!View) {
    // Without a view control the editor cannot run.
    std::fprintf(stderr, "orvel: the 3D view could not be created\n");
    std::exit(1);
  }

  Trace("stage 2 done (main window made)");
  SetLoadText(QStringLiteral("Установка внутренних параметров"));
  Renderer = std::make_unique<CXXX>(*View, MainForm->Panel());
  MainForm->Renderer = Renderer.get();
  InstallCommands(*MainForm, *Renderer);

  Trace("stage 3 done");
  SetLoadText(QStringLiteral("Инициализация графики"));
  View->InitGraphics();

  Trace("stage 4 done");
  SetLoadText(QStringLiteral("Инициализация анимации"));
  View->SetAnimate(true);
  Trace("stage 5 done");
}

// With ORVEL_BENCH_FIRST_FRAME=1 the program reports the time from its start to the
// end of the first frame on standard output and ends; with "keep" it reports and runs on
// (for a clock outside the program that waits for the frame on the screen).
static void ReportFirstFrame() {
  const char* bench = std::getenv("ORVEL_BENCH_FIRST_FRAME");
  if (!bench || (std::string(bench) != "1" && std::string(bench) != "keep")) return;
  const bool end = std::string(bench) == "1";
  QObject::connect(
      MainForm.get(), &frmMain::frameDrawn, qApp,
      [end] {
        Trace("first frame drawn");
        const double ms = std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - ProcessStart)
                              .count();
        std::printf("first-frame-ms %.1f\n", ms);
        std::fflush(stdout);
        if (end) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
      },
      Qt::SingleShotConnection);
}

// With ORVEL_TEST_SNAPSHOT=FILE the program writes its first frame of the view to FILE as
// "Сохранить как BMP" writes it, and ends: the picture of the view for a test on a display
// that cannot be read back from outside (a Wayland compositor).
static void SnapshotFirstFrame() {
  const char* file = std::getenv("ORVEL_TEST_SNAPSHOT");
  if (!file || !*file) return;
  QObject::connect(
      MainForm.get(), &frmMain::frameDrawn, qApp,
      [path = std::string(file)] {
        // After the frame, read as the snapshot command reads it: a frame drawn at once,
        // then the pixels of the view's own framebuffer.
        QTimer::singleShot(0, qApp, [path] {
          Lumen& view = *MainForm->Lumen1;
          view.Redraw();
          view.MakeCurrent();
          const Status written =
              mSaveBMP::WriteViewBMP(path, 0, 0, view.ViewWidth(), view.ViewHeight());
          if (!written)
            std::fprintf(stderr, "orvel: %s: %s\n", path.c_str(), written.error().c_str());
          QCoreApplication::exit(written ? 0 : 1);
        });
      },
      Qt::SingleShotConnection);
}

static bool BenchFlag(const char* name) {
  const char* v = std::getenv(name);
  return v && std::string(v) == "1";
}

// With ORVEL_BENCH_FRAMES=1 the program counts the main view's frames and writes the
// count so far on SIGUSR1, for the idle benchmark's frame rate, and the view's size in
// pixels at the first frame ("view-size W H"). With it, ORVEL_BENCH_DRAW_ALL=1 draws
// every frame even when nothing changed, ORVEL_BENCH_DRAG=1 moves the eye distance bar
// a step every frame, as dragging it does, and ORVEL_BENCH_TURN=1 turns the camera tool a
// step every frame, as dragging in the view with the tool on does.
static void CountFrames() {
  if (!BenchFlag("ORVEL_BENCH_FRAMES")) return;
  bench::ReportFramesOnSignal();
  QObject::connect(MainForm.get(), &frmMain::frameDrawn, qApp, [] { bench::CountFrame(); });
  QObject::connect(
      MainForm.get(), &frmMain::frameDrawn, qApp,
      [] {
        std::printf("view-size %d %d\n", MainForm->Lumen1->ViewWidth(),
                    MainForm->Lumen1->ViewHeight());
        std::fflush(stdout);
      },
      Qt::SingleShotConnection);
  if (BenchFlag("ORVEL_BENCH_DRAW_ALL"))
    if (auto* view = qobject_cast<LumenWidget*>(MainForm->Lumen1Widget))
      view->SetSkipUnchangedFrames(false);
  if (BenchFlag("ORVEL_BENCH_DRAG")) {
    QObject::connect(MainForm.get(), &frmMain::frameDrawn, qApp, [] {
      static int step = 1;
      QScrollBar* bar = MainForm->HScroll8;
      if (bar->value() + step > bar->maximum() || bar->value() + step < bar->minimum())
        step = -step;
      // After the frame, as a drag's mouse move comes between frames.
      QTimer::singleShot(0, bar, [bar] { bar->setValue(bar->value() + step); });
    });
  }
  if (BenchFlag("ORVEL_BENCH_TURN"))
    if (auto* view = qobject_cast<LumenWidget*>(MainForm->Lumen1Widget))
      QObject::connect(MainForm.get(), &frmMain::frameDrawn, view, [view] {
        int32_t on = -1;
        view->CameraTool().Active(on);
        QTimer::singleShot(0, view, [view] { view->CameraToolDrag(2, 0, false); });
      });
}

void ShowMain() {
  if (!MainForm) return;
  ReportFirstFrame();
  SnapshotFirstFrame();
  CountFrames();
  // Without a window manager a maximise request changes nothing; the screen's
  // available area is the maximised size either way.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    MainForm->setGeometry(screen->availableGeometry());
  MainForm->showMaximized();
  Trace("main window shown");
  MainForm->Lumen1Widget->setFocus();
  if (!CommandLineFile.isEmpty()) {
    // A scene that does not open is told in a box over the shown window, and on
    // standard error for whoever started the editor from a terminal.
    const Status st = MainForm->OpenSceneFile(CommandLineFile);
    if (!st) {
      std::fprintf(stderr, "orvel: %s: %s\n", QFile::encodeName(CommandLineFile).constData(),
                   st.error().c_str());
      MainForm->TellOpenFailure(CommandLineFile, st);
    }
  }
  MainForm->OfferRecovery();
}

void Shutdown() {
  if (MainForm) MainForm->Renderer = nullptr;
  Renderer.reset();
  MainForm.reset();
  Splash.reset();
  View = nullptr;
  Host = nullptr;
}

}  // namespace orvel::mConstants
