// The view rendered into a framebuffer object with no window: an EGL context on Mesa's
// surfaceless platform, so it works with no display at all (and with one).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "render/LumenCore.h"
#include "scene/Result.h"

namespace orvel {

// The largest framebuffer side the offscreen views' GL makes.
Result<int32_t> OffscreenFramebufferLimit();

class LumenOffscreen final : public LumenCore {
 public:
  explicit LumenOffscreen(int32_t width = 640, int32_t height = 480);
  ~LumenOffscreen() override;

  // Creates the context and framebuffer; InitGraphics does this too. Safe to call again.
  Status Open();
  // Resizes the framebuffer (1 to the GL limit on each side).
  Status SetSize(int32_t width, int32_t height);
  // Draws one frame: InitGL first (once, after InitGraphics), then Draw. The context stays
  // current afterwards, so glReadPixels sees the frame.
  Status DrawFrame();
  // The last frame's pixels.
  Result<RgbImage> ReadFrame() override;
  // The last frame's pixels as GL holds them: bottom row first, red, green, blue, alpha.
  Result<std::vector<uint8_t>> ReadFrameRGBA();
  // The last frame's depth values, bottom row first, 1 where nothing was drawn.
  Result<std::vector<float>> ReadDepth();
  // The largest framebuffer side this GL makes.
  Result<int32_t> MaxFramebufferSide();
  // Leaves this thread with no EGL context current, so a context of another window system
  // API (the on-screen views') can be made current again.
  void DoneCurrent();
  // Makes this view's context and framebuffer current.
  bool MakeCurrent() override;
  // The last failure of InitGraphics or Redraw, which cannot return one.
  const std::string& LastError() const { return lastError_; }

  bool Animate() const override { return animate_; }
  void SetAnimate(bool on) override { animate_ = on; }  // frames come only from DrawFrame
  void Redraw() override;

 protected:
  Status OpenGraphics() override;

 private:
  Status CreateFramebuffer();
  void DestroyFramebuffer();

  int32_t fbWidth_, fbHeight_;
  bool animate_ = false;
  std::string lastError_;
  void* context_ = nullptr;  // EGLContext
  unsigned fbo_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace orvel
