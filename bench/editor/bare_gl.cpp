// The baseline of the editor benchmarks: one GL widget shown maximised. By default it
// reports the time from process start to the end of its first frame and ends; with
// --animate it redraws every 16 ms until killed (the idle CPU baseline).
#include <QApplication>
#include <QGuiApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QScreen>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool animate = false;
const auto kStart = std::chrono::steady_clock::now();

class BareView : public QOpenGLWidget, protected QOpenGLFunctions {
 protected:
  void initializeGL() override { initializeOpenGLFunctions(); }
  void paintGL() override {
    glClearColor(0.3f, 0.3f, 0.3f, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (reported_ || animate) return;
    reported_ = true;
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kStart).count();
    std::printf("first-frame-ms %.1f\n", ms);
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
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
  animate = argc > 1 && std::string(argv[1]) == "--animate";
  BareView view;
  QTimer frames;
  frames.setInterval(16);
  QObject::connect(&frames, &QTimer::timeout, &view, [&view] { view.update(); });
  if (animate) frames.start();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    view.setGeometry(screen->availableGeometry());
  view.showMaximized();
  return app.exec();
}
