// The view drawn straight into an existing X window that another program owns (a screen
// saver host's window, or the root window): a GLX context on the window's own visual, the
// picture filling the window and following its size. It takes no input from the window.
#pragma once

#include <cstdint>
#include <string>

#include "render/LumenCore.h"
#include "scene/Result.h"

namespace orvel {

class LumenXWindow final : public LumenCore {
 public:
  // `window` is an X window id on the display of $DISPLAY; 0 means its root window.
  // Messages name it by `name` (the id as the user wrote it) when given.
  explicit LumenXWindow(unsigned long window, std::string name = {});
  ~LumenXWindow() override;

  // Connects, checks the window and makes the context; InitGraphics does this too.
  Status Open();
  // Draws one frame at the window's current size and shows it. Fails when the window is
  // gone or the connection is lost.
  Status DrawFrame();
  // The last failure was the window having gone away (its owner destroyed it).
  bool WindowGone() const { return windowGone_; }
  // The window's size at the last frame.
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const std::string& LastError() const { return lastError_; }

  bool Animate() const override { return animate_; }
  void SetAnimate(bool on) override { animate_ = on; }  // the caller paces the frames
  void Redraw() override;
  bool MakeCurrent() override;
  Result<RgbImage> ReadFrame() override;

 protected:
  Status OpenGraphics() override;

 private:
  Status QuerySize();
  // The offscreen framebuffer at the window's size, made or remade when the size changed.
  Status PrepareFramebuffer();
  void ReleaseFramebuffer();
  std::string Name() const;

  unsigned long window_;
  std::string name_;
  void* display_ = nullptr;  // Display*
  void* context_ = nullptr;  // GLXContext
  int32_t width_ = 0, height_ = 0;
  bool animate_ = false;
  bool windowGone_ = false;
  bool offscreen_ = false;  // the window's visual has no depth buffer: draw through fbo_
  bool doubleBuffered_ = true;
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;  // GLuint names
  int32_t fboWidth_ = 0, fboHeight_ = 0;
  std::string lastError_;
};

}  // namespace orvel
