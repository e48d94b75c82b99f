// The on-screen view: a QOpenGLWidget that implements the view-control interface, raises
// its events and paces frames to the display while Animate is on.
#pragma once

#include <QOpenGLWidget>
#include <QPoint>
#include <QTimer>

#include "render/LumenCore.h"

namespace orvel {

class LumenWidget : public QOpenGLWidget, public LumenCore {
  Q_OBJECT

 public:
  explicit LumenWidget(QWidget* parent = nullptr);
  ~LumenWidget() override;

  // Settings the views need before the QApplication exists: shared GL contexts between
  // views (fonts pass between them) and a single-sampled compatibility format. Also run
  // automatically when this library's widget is linked in; calling it again is harmless.
  static void PrepareApplication();

  void InitGraphics() override;
  bool Animate() const override { return animate_; }
  void SetAnimate(bool on) override;
  // Draws one frame at once; the context stays current with the frame's framebuffer
  // bound, so a following glReadPixels sees the frame.
  void Redraw() override;

  bool MakeCurrent() override;
  // The frame in the widget's framebuffer (draws one first if none was drawn yet).
  Result<RgbImage> ReadFrame() override;
  // The frame interval used while animating, in milliseconds.
  int FrameInterval() const { return frameTimer_.interval(); }

 protected:
  double PixelRatio() const override { return devicePixelRatioF(); }
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void showEvent(QShowEvent* e) override;

 private:
  void ReleaseContext();
  void UpdateTimer();
  int PixelWidth() const;
  int PixelHeight() const;

  QTimer frameTimer_;
  bool animate_ = false;
  bool contextLive_ = false;
  bool drawn_ = false;
  QPoint lastMouse_;
};

}  // namespace orvel
