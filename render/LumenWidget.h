// The on-screen view: a widget that implements the view-control interface around a native
// GL window of its own, raises the view's events and paces frames to the display while
// Animate is on.
#pragma once

#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "render/LumenCore.h"

class QOpenGLContext;
class QWindow;

namespace orvel {

class LumenWidget : public QWidget, public LumenCore {
  Q_OBJECT

 public:
  explicit LumenWidget(QWidget* parent = nullptr);
  ~LumenWidget() override;

  // Settings the views need before the QApplication exists: shared GL contexts between
  // views (fonts pass between them) and a single-sampled compatibility format. Also run
  // automatically when this library's widget is linked in; calling it again is harmless.
  static void PrepareApplication();

  bool Animate() const override { return animate_; }
  void SetAnimate(bool on) override;
  // Draws one frame at once; the context stays current with the frame in the bound
  // (back) framebuffer, so a following glReadPixels sees it. The frame is shown too.
  void Redraw() override;
  // Makes the view's context current on its window; false while there is none yet.
  bool MakeCurrent() override;
  // The last frame drawn by Redraw, or else a frame drawn now: a frame once shown may be
  // gone from the window's buffers.
  Result<RgbImage> ReadFrame() override;
  // The frame interval used while animating, in milliseconds.
  int FrameInterval() const { return frameTimer_.interval(); }
  // Frames put on screen so far.
  int64_t FramesShown() const { return framesShown_; }
  // While on, each paced frame is recorded as a command list, and a frame whose list
  // equals the one on screen (which holds its size, camera and background too), with no
  // expose and no new surface since, is neither drawn nor swapped: the screen already
  // shows it. Redraw and ReadFrame always draw. Turns frame recording on with it, so the
  // Draw event must draw through this view's canvas only.
  void SetSkipUnchangedFrames(bool on);
  // Paced frames that were recorded and found unchanged, so not drawn.
  int64_t FramesSkipped() const { return framesSkipped_; }
  // The native window the frames are drawn in.
  QWindow* Surface() const;

 protected:
  // The widget's context comes with its first exposed frame.
  Status OpenGraphics() override { return Status::Ok(); }
  void GraphicsStarted() override;
  double PixelRatio() const override { return devicePixelRatioF(); }
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  class GLWindow;
  friend class GLWindow;

  bool EnsureContext();
  void ReleaseContext();
  void UpdateTimer();
  bool FramesWanted() const;
  void ShowFrame();  // draws a frame and puts it on screen, when the window is exposed
  void DrawFrame();
  int PixelWidth() const;
  int PixelHeight() const;

  GLWindow* window_ = nullptr;    // owned by container_
  QWidget* container_ = nullptr;  // child widget that places window_
  QOpenGLContext* context_ = nullptr;
  QTimer frameTimer_;
  bool animate_ = false;
  bool contextLive_ = false;
  bool backHoldsFrame_ = false;  // the back buffer holds a frame not yet shown
  int64_t framesShown_ = 0;
  bool skipUnchanged_ = false;
  bool screenValid_ = false;  // the window shows onScreen_
  FrameList recorded_, onScreen_;
  QSize presentedSize_;  // of the last frame put on screen
  int64_t framesSkipped_ = 0;
  QPoint lastMouse_;
};

}  // namespace orvel
