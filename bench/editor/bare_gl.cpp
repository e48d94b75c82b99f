// The baseline of the editor benchmarks: one GL view shown maximised that only clears.
// By default it is a QOpenGLWidget; with --window it is a QOpenGLWindow inside a window
// container, the way the editor's views draw. It reports the time from process start to
// the end of its first frame and ends (with --stay it keeps running); with --animate it
// redraws once per display refresh, as the editor's views do, until killed (the idle CPU
// baseline). On SIGUSR1 it writes the frames drawn so far.
#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "editor/FrameCountSignal.h"

namespace {

bool animate = false;
bool stay = false;
const auto kStart = std::chrono::steady_clock::now();

// The frame both kinds of view draw; the first one is reported and ends the program.
void PaintFrame(QOpenGLFunctions& gl, bool& reported) {
  gl.glClearColor(0.3f, 0.3f, 0.3f, 0);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  orvel::bench::CountFrame();
  if (reported || animate) return;
  reported = true;
  gl.glFinish();
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
  std::printf("first-frame-ms %.1f\n", ms);
  std::fflush(stdout);
  if (!stay) QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

class BareWidget : public QOpenGLWidget, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override { PaintFrame(*this, reported_); }

 private:
  bool reported_ = false;
};

class BareWindow : public QOpenGLWindow, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override { PaintFrame(*this, reported_); }

 private:
  bool reported_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  // BARE_SHARE_CONTEXTS=1: share GL contexts between windows as the editor's views do,
  // which makes the application create its global share context at start.
  if (const char* share = std::getenv("BARE_SHARE_CONTEXTS"); share && *share == '1')
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  orvel::bench::ReportFramesOnSignal();  // the idle benchmark's frame rate
  bool window = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--animate") == 0) animate = true;
    if (std::strcmp(argv[i], "--window") == 0) window = true;
    if (std::strcmp(argv[i], "--stay") == 0) stay = true;
  }
  std::unique_ptr<QWidget> top;
  std::function<void()> update;
  if (window) {
    auto* gl = new BareWindow;
    top = std::make_unique<QWidget>();
    QWidget* container = QWidget::createWindowContainer(gl, top.get());
    container->setAttribute(Qt::WA_NativeWindow);
    update = [gl] { gl->update(); };
    // The container fills the window.
    struct Fill : QObject {
      QWidget* c;
      explicit Fill(QWidget* c) : c(c) {}
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize) c->setGeometry(static_cast<QWidget*>(o)->rect());
        return false;
      }
    };
    top->installEventFilter(new Fill(container));
  } else {
    auto* gl = new BareWidget;
    top.reset(gl);
    update = [gl] { gl->update(); };
  }
  QTimer frames;
  frames.setTimerType(Qt::PreciseTimer);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double hz = screen && screen->refreshRate() >= 20 ? screen->refreshRate() : 60.0;
  frames.setInterval(int(std::lround(1000.0 / hz)));
  QObject::connect(&frames, &QTimer::timeout, [&update] { update(); });
  if (animate) frames.start();
  if (screen) top->setGeometry(screen->availableGeometry());
  top->showMaximized();
  return app.exec();
}
