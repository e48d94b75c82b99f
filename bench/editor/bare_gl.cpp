// The baseline of the editor benchmarks: one GL view shown maximised that only clears.
// By default it is a QOpenGLWidget; with --window it is a QOpenGLWindow inside a window
// container, the way the editor's views draw. It reports the time from process start to
// the end of its first frame and ends (with --stay it keeps running); with --animate it
// redraws once per display refresh, as the editor's views do, until killed (the idle CPU
// baseline). On SIGUSR1 it writes the frames drawn so far. With --grid each frame draws
// the editor's reference grid as the editor's empty scene shows it (61 + 61 smoothed,
// blended lines over +-30 units and the three axes, seen from the start eye with a
// 90-degree field of view); with --size W H the window container is W x H pixels (the
// editor's view size) at the top left of the maximised window. Built as bench_bare_scene
// (BARE_SCENE defined, linking the view's library for the scene's geometry and font) it
// takes --scene: each frame
// also draws the benchmarks' full scene of 99 objects (bench/render/FullScene.h) lit as
// the editor lights it, every object from GL buffers and display lists made once
// (bench/render/BufferedScene.h); --turn turns the scene about the vertical axis a little
// every frame, --move moves the eye along the line of sight a step every frame, as the
// editor's camera turn and eye distance bar do.
#ifdef BARE_SCENE
#include "bench/render/BufferedScene.h"  // first: it asks for GL's buffer calls
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QOpenGLWindow>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "bench/editor/EditorGrid.h"
#include "editor/FrameCountSignal.h"
#ifdef BARE_SCENE
#include "bench/render/FullScene.h"
#endif

namespace {

bool animate = false;
bool stay = false;
bool grid = false;
bool scene = false, turn = false, move = false;
#ifdef BARE_SCENE
std::unique_ptr<orvel::bench::BufferedScene> buffered;
#endif

// The camera of the editor's start: 90-degree field of view from (-1, 3, 10). With --move
// the eye's z goes a tenth a frame between -30 and 30, as the editor's eye distance bar
// (-300 to 300 tenths, from 100) goes when dragged a step a frame; with --turn the scene
// turns a degree a frame about the view's up axis, as the editor's camera tool turns it
// for a drag of 2 pixels a frame at its speed of 2.
void SetUpCamera(int width, int height) {
  static int eyeTenths = 100, eyeStep = 1;
  static double angle = 0;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(90, height > 0 ? double(width) / height : 1.0, 0.01, 100);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (move) {
    if (eyeTenths + eyeStep > 300 || eyeTenths + eyeStep < -300) eyeStep = -eyeStep;
    eyeTenths += eyeStep;
  }
  gluLookAt(-1, 3, eyeTenths / 10.0, 0, 0, 0, 0, 1, 0);
  const GLfloat light[4] = {90, 90, 150, 1};
  glLightfv(GL_LIGHT0, GL_POSITION, light);
  if (turn) {
    // The view's up axis from (-1, 3, 10) to the origin: side = f x (0, 1, 0), up = side x f.
    const double f[3] = {1 / std::sqrt(110.0), -3 / std::sqrt(110.0), -10 / std::sqrt(110.0)};
    const double side[3] = {-f[2], 0, f[0]};
    const double up[3] = {side[1] * f[2] - side[2] * f[1], side[2] * f[0] - side[0] * f[2],
                          side[0] * f[1] - side[1] * f[0]};
    angle += 1;
    glRotated(angle, up[0], up[1], up[2]);
  }
}

#ifdef BARE_SCENE
// What the editor's InitGL and view set up for its objects: depth, the light, colours
// reaching the material, a white highlight, normals made unit length.
void SetUpLighting() {
  glClearColor(0.3f, 0.3f, 0.3f, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_COLOR_MATERIAL);
  const GLfloat white[4] = {1, 1, 1, 1};
  glMaterialfv(GL_FRONT, GL_SPECULAR, white);
  glMaterialf(GL_FRONT, GL_SHININESS, 128);
  glEnable(GL_NORMALIZE);
  glDisable(GL_DITHER);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
}
#endif

const auto kStart = std::chrono::steady_clock::now();

// The frame both kinds of view draw; the first one is reported and ends the program.
void PaintFrame(QOpenGLFunctions& gl, bool& reported, int width, int height) {
  gl.glClearColor(0.3f, 0.3f, 0.3f, 0);
  gl.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (grid || scene) SetUpCamera(width, height);
  if (grid) orvel::bench::DrawEditorGrid();
#ifdef BARE_SCENE
  if (buffered) buffered->DrawObjects();
#endif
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

// The full scene's buffers, made in the view's context.
void MakeScene() {
#ifdef BARE_SCENE
  if (!scene) return;
  orvel::Scene = orvel::bench::FullScene();
  SetUpLighting();
  buffered = std::make_unique<orvel::bench::BufferedScene>(orvel::bench::CollectScene());
#endif
}

class BareWidget : public QOpenGLWidget, protected QOpenGLFunctions {
 protected:
  void initializeGL() override {
    initializeOpenGLFunctions();
    MakeScene();
  }
  void paintGL() override {
    const double r = devicePixelRatioF();
    PaintFrame(*this, reported_, int(width() * r), int(height() * r));
  }

 private:
  bool reported_ = false;
};

class BareWindow : public QOpenGLWindow, protected QOpenGLFunctions {
 protected:
  void initializeGL() override {
    initializeOpenGLFunctions();
    MakeScene();
  }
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
#ifdef BARE_SCENE
  // The editor's view format: a depth buffer for the objects, single-sampled.
  QSurfaceFormat format = QSurfaceFormat::defaultFormat();
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSamples(0);
  format.setDepthBufferSize(24);
  QSurfaceFormat::setDefaultFormat(format);
#endif
  QApplication app(argc, argv);
  orvel::bench::ReportFramesOnSignal();  // the idle benchmark's frame rate
  bool window = false;
  QSize size;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--grid") == 0) grid = true;
#ifdef BARE_SCENE
    if (std::strcmp(argv[i], "--scene") == 0) scene = true;
#endif
    if (std::strcmp(argv[i], "--turn") == 0) turn = true;
    if (std::strcmp(argv[i], "--move") == 0) move = true;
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
