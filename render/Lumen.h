// The 3D view control: events, frames, camera, light, camera tool, grid, outline fonts and
// picking; what a frame draws goes into the canvas it hands out. The renderers talk only
// to this interface and that canvas, so they run against the Qt widget, the offscreen view
// or a recording fake alike.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "render/Canvas.h"
#include "scene/Result.h"

namespace orvel {

// Pixels read back from a view: rows from the top, three bytes (R, G, B) a pixel.
struct RgbImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgb;
  const uint8_t* At(int32_t x, int32_t y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

// Receives the view's events. Init, InitGL and Draw run with the GL context current.
class LumenEvents {
 public:
  virtual ~LumenEvents() = default;
  virtual void Init() {}
  virtual void InitGL() {}
  virtual void Draw() {}
  virtual void KeyDown(int16_t& KeyCode, int16_t Shift) {
    (void)KeyCode;
    (void)Shift;
  }
  virtual void MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
  }
  // A mouse button went down over the view; Button is the one pressed (1 left, 2 right,
  // 4 middle), X and Y as in MouseMove.
  virtual void MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
    (void)Button;
    (void)Shift;
    (void)X;
    (void)Y;
  }
};

// Lights.Item(1) is the one light (GL_LIGHT0).
class LumenLight {
 public:
  virtual ~LumenLight() = default;
  virtual void Position(float x, float y, float z) = 0;
  virtual void Enabled(bool on) = 0;
};

class LumenCamera {
 public:
  virtual ~LumenCamera() = default;
  virtual void FarPlane(double v) = 0;
  virtual void NearPlane(double v) = 0;
  virtual void FieldOfView(double degrees) = 0;
  virtual void SetEye(float x, float y, float z) = 0;
  virtual void SetTarget(float x, float y, float z) = 0;
  virtual void SetOrtho(double a, double b, double c, double d) = 0;
  virtual void GetOrtho(double& a, double& b, double& c, double& d) = 0;
  virtual void ViewMode(int32_t mode) = 0;  // 0 perspective, 2..7 preset views
  virtual void SetViewPoint(float x, float y, float z) = 0;
  virtual void PanView(float& x, float& y) = 0;
};

// Turns the scene about the target by mouse drag while active.
class LumenCameraTool {
 public:
  virtual ~LumenCameraTool() = default;
  virtual void Active(int32_t& on) = 0;  // -1 on, 0 off
  virtual void Apply() = 0;              // applies the drag turn to the current frame
  virtual void Reset() = 0;              // forgets the turn
  virtual void SetSpeed(float x, float y, float z) = 0;  // the (2, 3, 4) of the set-up
};

class Lumen {
 public:
  virtual ~Lumen() = default;

  virtual void SetEvents(LumenEvents* events) = 0;

  virtual void InitGraphics() = 0;
  virtual bool Animate() const = 0;
  virtual void SetAnimate(bool on) = 0;
  virtual void Redraw() = 0;  // draws one frame now
  // Makes the view's GL context current with its frame's framebuffer bound, so GL reads
  // see the last frame. False when the view has no context.
  virtual bool MakeCurrent() = 0;
  // The last frame's pixels, or why they cannot be read.
  virtual Result<RgbImage> ReadFrame() = 0;
  virtual void ResetView() = 0;           // camera back to its set-up before a preset view
  virtual int32_t BackColor() const = 0;  // packed RGB
  virtual void SetBackColor(int32_t rgb) = 0;
  virtual int32_t DeviceContext() const = 0;  // identifies the view; fonts are shared
  virtual int32_t ViewWidth() const = 0;      // pixels
  virtual int32_t ViewHeight() const = 0;
  virtual bool Perspective() const = 0;
  virtual void SetPerspective(bool on) = 0;
  virtual int32_t ViewPlane() const = 0;  // 1 XZ, 2 XY, 4 YZ
  virtual void SetViewPlane(int32_t plane) = 0;
  virtual void DrawGrid() = 0;

  virtual LumenLight& LightsItem(int32_t index) = 0;  // Lights.Item(index)
  virtual LumenCamera& Camera() = 0;
  virtual LumenCameraTool& CameraTool() = 0;

  // The remaining set-up values of the renderers' InitGL, in the order they are called.
  virtual void SetGridExtent(double x, double y, double z) = 0;  // grid half-size per axis
  virtual void SetShowAxes(bool on) = 0;                         // axis lines with the grid
  virtual void SetGridStep(int32_t step) = 0;                    // grid spacing in scene units
  virtual void SetSmoothLines(bool on) = 0;                      // line anti-aliasing

  // Outline font for the canvas's DrawText3D. The handle comes back in `font`; `colour`
  // and `flags` are accepted and have no further effect.
  virtual void CreateOutlineFont(int32_t dc, int32_t& font, const std::string& face, int32_t a,
                                 int32_t b, float& depth, int32_t& colour, int32_t& flags) = 0;

  // What the view's frames draw into: inside the Draw event, the frame being drawn.
  virtual Canvas& FrameCanvas() = 0;

  // Picking: `drawIds` draws every object in a flat colour of its own. This runs it once
  // into a hidden buffer of the last frame's size, starting from the last frame's camera,
  // with lighting, blending and smoothing off, and returns the packed RGB under point
  // (x, y) of the view, counted from its top left in the units of the mouse events.
  // -1 when the view has drawn no frame yet or the point lies outside it.
  virtual int32_t PickColour(float x, float y, const std::function<void()>& drawIds) = 0;
};

}  // namespace orvel
