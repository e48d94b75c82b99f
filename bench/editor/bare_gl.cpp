// The baseline of the editor benchmarks: one GL view shown maximised that only clears.
// By default it is a QOpenGLWidget; with --window it is a QOpenGLWindow inside a window
// container, the way the editor's views draw. It reports the time from process start to
// the end of its first frame and ends (with --stay it keeps running); with --animate it
// redraws once per display refresh, as the editor's views do, until killed (the idle CPU
// baseline). On SIGUSR1 it writes the frames drawn so far. With --grid each frame draws
// the editor's reference grid as the editor's empty scene shows it (61 + 61 smoothed,
// blended lines over +-30 units and the three axes, seen from the start eye with a
// 90-degree field of view); with --size W H the window container is W x H pixels (the
// editor's view size) at the top left of the maximised window.
#include <GL/gl.h>
#include <GL/glu.h>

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
bool grid = false;

// The editor's grid at its start settings: step 1, extent 30, axes shown, smooth lines.
void DrawGrid(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90, height > 0 ? double(width) / height : 1.0, 0.01, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(-1, 3, 10, 0, 0, 0, 0, 1, 0);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_LINE_SMOOTH);
  glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  constexpr int n = 30;
  glColor3f(0.6f, 0.6f, 0.6f);
  glLineWidth(1);
  glBegin(GL_LINES);
  for (int i = -n; i <= n; ++i) {
    glVertex3d(-n, 0, i), glVertex3d(n, 0, i);
    glVertex3d(i, 0, -n), glVertex3d(i, 0, n);
  }
  glEnd();
  glLineWidth(2);
  glBegin(GL_LINES);
  glColor3f(1, 0.2f, 0.2f), glVertex3d(-n, 0, 0), glVertex3d(n, 0, 0);
  glColor3f(0.2f, 1, 0.2f), glVertex3d(0, -n, 0), glVertex3d(0, n, 0);
  glColor3f(0.3f, 0.4f, 1), glVertex3d(0, 0, -n), glVertex3d(0, 0, n);
  glEnd();
}
const auto kStart = std::chrono::steady_clock::now();

// The frame both kinds of view draw; the first one is reported and ends the program.
void PaintFrame(QOpenGLFunctions& gl, bool& reported, int width, int height) {
  gl.glClearColor(0.3f, 0.3f, 0.3f, 0);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (grid) DrawGrid(width, height);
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
  void paintGL() override {
    const double r = devicePixelRatioF();
    PaintFrame(*this, reported_, int(width() * r), int(height() * r));
  }

 private:
  bool reported_ = false;
};

class BareWindow : public QOpenGLWindow, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override {
    const double r = devicePixelRatio();
    PaintFrame(*this, reported_, int(width() * r), int(height() * r));
  }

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
  QSize size;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--grid") == 0) grid = true;
    if (std::strcmp(argv[i], "--size") == 0 && i + 2 < argc)
      size = QSize(std::atoi(argv[i + 1]), std::atoi(argv[i + 2]));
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
    // The container fills the window, or has the size given.
    struct Fill : QObject {
      QWidget* inner;
      QSize innerSize;
      Fill(QWidget* c, QSize size) : inner(c), innerSize(size) {}
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Resize)
          inner->setGeometry(innerSize.isValid() ? QRect(QPoint(0, 0), innerSize)
                                                 : static_cast<QWidget*>(o)->rect());
        return false;
      }
    };
    top->installEventFilter(new Fill(container, size));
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
