// The on-screen view: QOpenGLWidget glue around the shared view core.
#include "render/LumenWidget.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QScreen>
#include <QSurfaceFormat>
#include <cmath>

#include "render/KeyMap.h"

namespace orvel {
namespace {

// All widget contexts share with Qt's global share context.
constexpr int kWidgetShareGroup = 1;

QSurfaceFormat ViewFormat() {
  QSurfaceFormat f = QSurfaceFormat::defaultFormat();
  f.setRenderableType(QSurfaceFormat::OpenGL);
  f.setProfile(QSurfaceFormat::CompatibilityProfile);
  f.setSamples(0);  // glReadPixels fails on a multisampled framebuffer
  f.setDepthBufferSize(24);
  return f;
}

// Runs before main, so the settings are in place before any QApplication is made.
const bool kPrepared = (LumenWidget::PrepareApplication(), true);

}  // namespace

void LumenWidget::PrepareApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (!QCoreApplication::instance()) QSurfaceFormat::setDefaultFormat(ViewFormat());
}

LumenWidget::LumenWidget(QWidget* parent) : QOpenGLWidget(parent) {
  (void)kPrepared;
  setFormat(ViewFormat());
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(16);
  connect(&frameTimer_, &QTimer::timeout, this, [this] {
    if (animate_ && isVisible()) update();
  });
}

LumenWidget::~LumenWidget() {
  frameTimer_.stop();
  ReleaseContext();
}

void LumenWidget::ReleaseContext() {
  if (!contextLive_) return;
  makeCurrent();
  ContextDying();
  doneCurrent();
  contextLive_ = false;
}

void LumenWidget::InitGraphics() {
  started_ = true;
  UpdateTimer();
  update();
}

void LumenWidget::SetAnimate(bool on) {
  animate_ = on;
  UpdateTimer();
  if (on) update();
}

void LumenWidget::UpdateTimer() {
  // One frame per display refresh: the timer only asks for a repaint, and repaints that
  // fall behind are merged, so a slow frame never queues up more work.
  QScreen* s = screen();
  double hz = s ? s->refreshRate() : 60.0;
  if (!(hz >= 20 && hz <= 500)) hz = 60.0;
  frameTimer_.setInterval(int(std::lround(1000.0 / hz)));
  if (animate_ && started_) {
    if (!frameTimer_.isActive()) frameTimer_.start();
  } else {
    frameTimer_.stop();
  }
}

int LumenWidget::PixelWidth() const { return int(std::lround(width() * devicePixelRatioF())); }
int LumenWidget::PixelHeight() const {
  return int(std::lround(height() * devicePixelRatioF()));
}

void LumenWidget::initializeGL() {
  ContextReady(kWidgetShareGroup);
  contextLive_ = true;
  // The context goes away when the widget moves to another window or is destroyed; free
  // the glyphs made in it first.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { ReleaseContext(); },
          Qt::DirectConnection);
}

void LumenWidget::resizeGL(int, int) { SetSize(PixelWidth(), PixelHeight()); }

void LumenWidget::paintGL() {
  RenderFrame(PixelWidth(), PixelHeight());
  drawn_ = true;
}

void LumenWidget::showEvent(QShowEvent* e) {
  QOpenGLWidget::showEvent(e);
  UpdateTimer();  // the screen, and with it the refresh rate, is known now
}

void LumenWidget::Redraw() {
  if (!isValid()) {
    // No context before the widget is first shown; make one if it can be.
    if (!isVisible()) return;
    grabFramebuffer();
    if (!isValid()) return;
  }
  makeCurrent();
  paintGL();
  update();  // put the new frame on screen too
}

bool LumenWidget::MakeCurrent() {
  if (!isValid()) return false;
  makeCurrent();
  return true;
}

Result<RgbImage> LumenWidget::ReadFrame() {
  if (!MakeCurrent()) return Result<RgbImage>::Fail("the view has no OpenGL context yet");
  if (!drawn_) paintGL();
  return ReadFramebufferRGB(PixelWidth(), PixelHeight());
}

void LumenWidget::keyPressEvent(QKeyEvent* e) {
  int16_t code = ViewKeyCode(e->key());
  if (code == 0 || !events_) {
    QOpenGLWidget::keyPressEvent(e);
    return;
  }
  events_->KeyDown(code, ViewShiftMask(e->modifiers()));
}

void LumenWidget::mousePressEvent(QMouseEvent* e) {
  lastMouse_ = e->position().toPoint();
  setFocus(Qt::MouseFocusReason);
  QOpenGLWidget::mousePressEvent(e);
  if (events_)
    events_->MouseDown(ViewButtonMask(e->button()), ViewShiftMask(e->modifiers()),
                       float(e->position().x()), float(e->position().y()));
}

void LumenWidget::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  if (e->buttons() & (Qt::LeftButton | Qt::RightButton)) {
    QPoint d = p - lastMouse_;
    // Left drag turns, right drag (or Ctrl with left) rolls about the line of sight.
    bool roll = (e->buttons() & Qt::RightButton) || (e->modifiers() & Qt::ControlModifier);
    CameraToolDrag(float(d.x()), float(d.y()), roll);
  }
  lastMouse_ = p;
  if (events_)
    events_->MouseMove(ViewButtonMask(e->buttons()), ViewShiftMask(e->modifiers()),
                       float(e->position().x()), float(e->position().y()));
}

}  // namespace orvel
