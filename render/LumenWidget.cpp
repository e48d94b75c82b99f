// The on-screen view: widget glue around the shared view core, drawing into a native GL
// window of its own.
#include "render/LumenWidget.h"

#include <GL/gl.h>

#include <QCoreApplication>
#include <QExposeEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QScreen>
#include <QSurfaceFormat>
#include <QWindow>
#include <cmath>
#include <utility>

#include "render/KeyMap.h"

namespace orvel {
namespace {

// All view contexts share with Qt's global share context.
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

// The native window the frames are drawn in. It takes no keyboard focus, so the keys stay
// with the widgets; its mouse input is handed to the view widget, so the widget's handlers
// and event filters see the same events wherever they arrive. Drags are not handed on.
class LumenWidget::GLWindow final : public QWindow {
 public:
  explicit GLWindow(LumenWidget& owner) : owner_(&owner) {
    setSurfaceType(QSurface::OpenGLSurface);
    setFormat(ViewFormat());
    setFlag(Qt::WindowDoesNotAcceptFocus);
  }
  // The view is going away: nothing may reach it from here on.
  void Detach() { owner_ = nullptr; }

 protected:
  void exposeEvent(QExposeEvent*) override {
    if (!owner_) return;
    // What was on screen may be gone: the next frame is drawn whatever it holds.
    owner_->screenValid_ = false;
    if (isExposed()) owner_->ShowFrame();
  }
  void resizeEvent(QResizeEvent*) override {
    // A frame drawn before the surface took its new size may not fill it.
    if (owner_) owner_->screenValid_ = false;
    if (isExposed()) requestUpdate();
  }
  bool event(QEvent* e) override {
    if (!owner_) return QWindow::event(e);
    switch (e->type()) {
      case QEvent::UpdateRequest: owner_->ShowFrame(); return true;
      case QEvent::PlatformSurface:
        if (static_cast<QPlatformSurfaceEvent*>(e)->surfaceEventType() ==
            QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
          owner_->ReleaseContext();
        break;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        // Drags come here from the window container, which got them from the top-level
        // window; handing them on to the view widget would send them back through the
        // container. Only the event filters of this window take them; the rest are refused.
        e->ignore();
        return true;
      case QEvent::DragLeave: return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        auto* m = static_cast<QMouseEvent*>(e);
        const QPointF local = m->position();
        QMouseEvent copy(m->type(), local, owner_->mapTo(owner_->window(), local),
                         m->globalPosition(), m->button(), m->buttons(), m->modifiers(),
                         m->pointingDevice());
        QCoreApplication::sendEvent(owner_, &copy);
        e->setAccepted(copy.isAccepted());
        return true;
      }
      case QEvent::KeyPress:
      case QEvent::KeyRelease: {
        auto* k = static_cast<QKeyEvent*>(e);
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text(), k->isAutoRepeat(),
                       k->count());
        QCoreApplication::sendEvent(owner_, &copy);
        e->setAccepted(copy.isAccepted());
        return true;
      }
      default: break;
    }
    return QWindow::event(e);
  }

 private:
  LumenWidget* owner_;
};

void LumenWidget::PrepareApplication() {
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  if (!QCoreApplication::instance()) QSurfaceFormat::setDefaultFormat(ViewFormat());
}

LumenWidget::LumenWidget(QWidget* parent) : QWidget(parent) {
  (void)kPrepared;
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  window_ = new GLWindow(*this);
  container_ = QWidget::createWindowContainer(window_, this);
  // A native container keeps the GL window inside the widget tree, so native siblings
  // can be stacked over it.
  container_->setAttribute(Qt::WA_NativeWindow);
  container_->setFocusPolicy(Qt::NoFocus);
  container_->setMouseTracking(true);
  frameTimer_.setTimerType(Qt::PreciseTimer);
  frameTimer_.setInterval(16);
  connect(&frameTimer_, &QTimer::timeout, this, [this] {
    if (animate_ && FramesWanted()) ShowFrame();
  });
}

LumenWidget::~LumenWidget() {
  frameTimer_.stop();
  ReleaseContext();
  // The window's teardown runs while this object is still whole and reaches nothing of it.
  window_->Detach();
  delete container_;
  delete context_;
}

QWindow* LumenWidget::Surface() const { return window_; }

bool LumenWidget::EnsureContext() {
  if (!window_->handle()) return false;  // not shown yet
  if (context_) return context_->makeCurrent(window_);
  auto* context = new QOpenGLContext;
  context->setShareContext(QOpenGLContext::globalShareContext());
  context->setFormat(window_->requestedFormat());
  if (!context->create() || !context->makeCurrent(window_)) {
    delete context;
    return false;
  }
  context_ = context;
  ContextReady(kWidgetShareGroup);
  contextLive_ = true;
  return true;
}

void LumenWidget::ReleaseContext() {
  screenValid_ = false;
  if (!contextLive_) return;
  contextLive_ = false;
  // The glyphs made in this context are freed with it current.
  const bool current = window_->handle() && context_->makeCurrent(window_);
  ContextDying();
  if (current) context_->doneCurrent();
  // A later surface gets a fresh context and set-up.
  delete context_;
  context_ = nullptr;
}

bool LumenWidget::MakeCurrent() { return EnsureContext(); }

void LumenWidget::GraphicsStarted() {
  UpdateTimer();
  if (window_->isExposed()) window_->requestUpdate();
}

void LumenWidget::SetAnimate(bool on) {
  animate_ = on;
  UpdateTimer();
  if (on && window_->isExposed()) window_->requestUpdate();
}

void LumenWidget::UpdateTimer() {
  // One frame per display refresh. A frame that takes longer than the interval delays the
  // next tick instead of queueing more work.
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

bool LumenWidget::FramesWanted() const {
  // Nothing is drawn for a window that is minimised or not on screen.
  return window_->isExposed() && isVisible() && !window()->isMinimized();
}

int LumenWidget::PixelWidth() const { return int(std::lround(width() * devicePixelRatioF())); }
int LumenWidget::PixelHeight() const { return int(std::lround(height() * devicePixelRatioF())); }

void LumenWidget::DrawFrame() { RenderFrame(PixelWidth(), PixelHeight()); }

void LumenWidget::SetSkipUnchangedFrames(bool on) {
  skipUnchanged_ = on;
  screenValid_ = false;
  SetRecordFrames(on);
}

void LumenWidget::ShowFrame() {
  if (!FramesWanted() || !EnsureContext()) return;
  if (skipUnchanged_) {
    RecordFrame(PixelWidth(), PixelHeight(), recorded_);
    if (screenValid_ && recorded_ == onScreen_) {
      ++framesSkipped_;
      return;
    }
    ReplayFrame(recorded_);
    std::swap(recorded_, onScreen_);
    // The GL surface takes a new size only from the swap after it changed, so the first
    // frame at a new size may not fill the window: the next one is drawn too.
    const QSize size(PixelWidth(), PixelHeight());
    screenValid_ = size == presentedSize_;
    presentedSize_ = size;
  } else {
    DrawFrame();
  }
  context_->swapBuffers(window_);
  backHoldsFrame_ = false;
  ++framesShown_;
}

void LumenWidget::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  container_->setGeometry(rect());
  SetSize(PixelWidth(), PixelHeight());
}

void LumenWidget::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  UpdateTimer();  // the screen, and with it the refresh rate, is known now
}

void LumenWidget::Redraw() {
  if (!EnsureContext()) return;
  DrawFrame();
  backHoldsFrame_ = true;
  // The frame stays in the back buffer for reading; the next update shows a new one.
  if (window_->isExposed()) window_->requestUpdate();
}

Result<RgbImage> LumenWidget::ReadFrame() {
  if (!EnsureContext()) return Result<RgbImage>::Fail("the view has no OpenGL context yet");
  if (!backHoldsFrame_) DrawFrame();
  backHoldsFrame_ = true;
  return ReadFramebufferRGB(PixelWidth(), PixelHeight());
}

void LumenWidget::keyPressEvent(QKeyEvent* e) {
  const int16_t mapped = ViewKeyCode(e->key());
  int16_t code = mapped;
  if (mapped != 0 && events_) events_->KeyDown(code, ViewShiftMask(e->modifiers()));
  // The owner takes a key by setting its code to 0; every other key goes on to the widgets
  // around the view, so a dialog's Enter and Esc work while the view has the focus.
  e->setAccepted(mapped != 0 && code == 0);
}

void LumenWidget::mousePressEvent(QMouseEvent* e) {
  lastMouse_ = e->position().toPoint();
  // A window manager gives a clicked window the keyboard; without one (a kiosk session)
  // the view's window asks for it itself, or the keys would go elsewhere.
  if (QWidget* top = window(); !top->isActiveWindow()) top->activateWindow();
  setFocus(Qt::MouseFocusReason);
  QWidget::mousePressEvent(e);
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
