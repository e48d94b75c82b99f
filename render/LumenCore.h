// The GL-side state and behaviour shared by the on-screen and the offscreen view: camera,
// preset views, light, grid, camera tool, background colour, primitives and fonts. The
// window- or surface-specific parts (context, frames, size) are left to the subclasses.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "render/FrameList.h"
#include "render/GLApi.h"
#include "render/Lumen.h"

namespace orvel {

// Reads `width` x `height` pixels from the framebuffer bound in the current context.
RgbImage ReadFramebufferRGB(int32_t width, int32_t height);

// The model-view matrix (column-major) a recorded frame's FrameStart numbers set up: the
// camera's space from the scene's, before the frame's own drawing.
std::array<double, 16> FrameStartModelView(const double* numbers);

class LumenCore : public Lumen {
 public:
  LumenCore();
  ~LumenCore() override;
  LumenCore(const LumenCore&) = delete;
  LumenCore& operator=(const LumenCore&) = delete;

  void SetEvents(LumenEvents* events) override { events_ = events; }
  void ResetView() override;
  int32_t BackColor() const override { return backColor_; }
  void SetBackColor(int32_t rgb) override;
  int32_t DeviceContext() const override { return deviceContext_; }
  int32_t ViewWidth() const override { return width_; }
  int32_t ViewHeight() const override { return height_; }
  bool Perspective() const override { return perspective_; }
  void SetPerspective(bool on) override { perspective_ = on; }
  int32_t ViewPlane() const override { return viewPlane_; }
  void SetViewPlane(int32_t plane) override { viewPlane_ = plane; }
  void DrawGrid() override;

  LumenLight& LightsItem(int32_t index) override;
  LumenCamera& Camera() override { return camera_; }
  LumenCameraTool& CameraTool() override { return tool_; }

  void SetGridExtent(double x, double y, double z) override;
  void SetShowAxes(bool on) override { showAxes_ = on; }
  void SetGridStep(int32_t step) override { gridStep_ = step; }
  void SetSmoothLines(bool on) override { smoothLines_ = on; }

  void CreateOutlineFont(int32_t dc, int32_t& font, const std::string& face, int32_t a, int32_t b,
                         float& depth, int32_t& colour, int32_t& flags) override;
  Canvas& FrameCanvas() override { return canvas_; }

  int32_t PickColour(float x, float y, const std::function<void()>& drawIds) override;

  // Camera tool input: a drag of (dx, dy) pixels turns the scene about the target while
  // the tool is active (horizontal drag about the view's up axis, vertical about its right
  // axis; with `roll`, horizontal drag turns about the line of sight).
  void CameraToolDrag(float dx, float dy, bool roll);
  bool CameraToolActive() const { return tool_.active; }

  // At most `n` subdivisions for every primitive that has them, drawn from now on (0: as
  // asked). Bounds the work of a picture that must be ready quickly, whatever the
  // scene asks for.
  void SetSubdivisionLimit(int32_t n) { subdivisionLimit_ = n; }
  // For recorded frames: at most about `triangles` triangles of spheres, cones, cylinders
  // and tori a frame (0: as asked). A frame over it draws them all with fewer subdivisions,
  // the same shapes; a frame within it is drawn exactly as asked.
  void SetFrameTriangleBudget(int64_t triangles) { frameBudget_ = triangles; }
  // The subdivision limit the last recorded frame was drawn with (0: none).
  int32_t LastFrameLimit() const { return lastFrameLimit_; }

  // With recording on, each frame is first recorded as a list of calls and then replayed
  // into GL, which draws the same picture as drawing at once. While it is on, the Draw
  // event must draw through this view's canvas only: GL called directly from there would
  // come before the frame's own set-up.
  void SetRecordFrames(bool on) { recordFrames_ = on; }
  bool RecordFrames() const { return recordFrames_; }
  // Where the canvas sends its GLApi calls: DirectGL() unless replaced (by a test
  // that counts them, say). `gl` must outlive the view or be replaced first.
  void SetFrameGL(GLApi& gl) { frameGL_ = &gl; }

  // The camera's state as set through the interface (for tests and diagnostics).
  struct CameraState {
    double farPlane = 100, nearPlane = 1, fieldOfView = 45;
    std::array<float, 3> eye{0, 0, 10}, target{0, 0, 0};
    std::array<double, 4> ortho{-5, 5, 5, -5};
    int32_t viewMode = 0;
    float viewDistance = 10;
    float panX = 0, panY = 0;
  };
  const CameraState& CameraSettings() const { return camera_.s; }

  // How a picture is taken from the camera, beyond the camera itself: the projected
  // picture zoomed by `zoom` and moved by `shift` on each axis (in the projection's -1..1 units, so
  // a part of the picture fills the frame: one tile of a larger picture, or the scene framed), the
  // shape `aspect` of the whole picture when the frame is one tile of it (0: the frame's own), the
  // camera moved by `cameraMove` along its own right, up and backward axes, and the depth range
  // replaced when `farPlane` > `nearPlane` > 0.
  struct PictureFrame {
    std::array<double, 2> zoom{1, 1};
    std::array<double, 2> shift{0, 0};
    double aspect = 0;
    std::array<double, 3> cameraMove{0, 0, 0};
    double nearPlane = 0, farPlane = 0;
  };
  void SetPictureFrame(const PictureFrame& f) { pictureFrame_ = f; }
  const PictureFrame& GetPictureFrame() const { return pictureFrame_; }

  // Lines and points are drawn `scale` times their width from the next frame on (1 until
  // set): a picture drawn n times larger to be averaged down, or larger than the view it
  // shows, keeps its wires and grid as the view has them.
  void SetLineScale(double scale) { lineScale_ = scale > 1 ? scale : 1; }
  double LineScale() const { return lineScale_; }

  // The alpha the background is cleared to from the next frame on, its colour kept (0
  // leaves the background transparent in the framebuffer's alpha). BackColor clears with
  // this alpha too; it is 1 until set.
  void SetClearAlpha(float a);

  // Takes the camera, preset view, camera tool turn, light and grid settings of `other`,
  // so this view draws what `other` shows (sizes, background and events stay).
  void CopyViewFrom(const LumenCore& other);

  // Records what the next frame would draw at the view's size into `list`, without
  // drawing it and without using up a background colour or alpha set for the next frame.
  // Nothing is recorded before the first frame has set the view up.
  void RecordNextFrame(FrameList& list);

  // Opens the back end (OpenGraphics) and lets the events flow from the next frame on; a
  // back end that cannot open keeps them stopped and tells why in its own way.
  void InitGraphics() final;

 protected:
  // The back end's own open step: its context and what it draws into.
  virtual Status OpenGraphics() = 0;
  // What the back end does once the events may flow (the widget starts its frames).
  virtual void GraphicsStarted() {}
  // Called by the subclass with its context current.
  void ContextReady(int shareGroup);  // default GL state, once per context
  // Init/InitGL once after InitGraphics, then Draw: drawn at once, or recorded and replayed
  // when recording is on.
  void RenderFrame(int width, int height);
  // Runs the frame's events into `list` without touching GL.
  void RecordFrame(int width, int height, FrameList& list);
  // Draws a recorded frame; the context must be current.
  void ReplayFrame(const FrameList& list);
  void ContextDying();  // frees this group's glyphs if it is the last view
  void SetSize(int width, int height) { width_ = width, height_ = height; }
  // Framebuffer pixels per unit of the mouse events' coordinates.
  virtual double PixelRatio() const { return 1.0; }
  bool started_ = false;  // set by InitGraphics: events flow from the next frame on
  LumenEvents* events_ = nullptr;

 private:
  void Frame(int width, int height, FrameList* list);
  void StartFrame();  // size, clear, camera and light of the frame
  void RunFrameStart(const double* numbers);
  void ApplyToolTurn();
  void ApplyClearColour();
  void RunToolTurn(const double* numbers);
  void RunGrid(const double* numbers);
  // The canvas's calls: added to the frame being recorded, or drawn at once.
  void Take(const CanvasCall& call);
  // One canvas call drawn at once.
  template <class Call>
  void Draw(const Call& call);

  // The frame's canvas: each call goes to Take.
  class ViewCanvas final : public Canvas {
   public:
    explicit ViewCanvas(LumenCore& view) : view_(view) {}
    void Call(const CanvasCall& call) override { view_.Take(call); }

   private:
    LumenCore& view_;
  };

  struct Light final : LumenLight {
    std::array<float, 4> position{0, 0, 1, 0};
    bool enabled = false;
    void Position(float x, float y, float z) override { position = {x, y, z, 1}; }
    void Enabled(bool on) override { enabled = on; }
  };
  struct Cam final : LumenCamera {
    CameraState s;
    void FarPlane(double v) override { s.farPlane = v; }
    void NearPlane(double v) override { s.nearPlane = v; }
    void FieldOfView(double d) override { s.fieldOfView = d; }
    void SetEye(float x, float y, float z) override { s.eye = {x, y, z}; }
    void SetTarget(float x, float y, float z) override { s.target = {x, y, z}; }
    void SetOrtho(double a, double b, double c, double d) override { s.ortho = {a, b, c, d}; }
    void GetOrtho(double& a, double& b, double& c, double& d) override {
      a = s.ortho[0], b = s.ortho[1], c = s.ortho[2], d = s.ortho[3];
    }
    void ViewMode(int32_t mode) override { s.viewMode = mode; }
    void SetViewPoint(float x, float y, float z) override;
    void PanView(float& x, float& y) override { s.panX = x, s.panY = y; }
  };
  struct Tool final : LumenCameraTool {
    bool active = false;
    std::array<float, 3> speed{1, 1, 1};
    std::array<double, 16> turn{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    void Active(int32_t& on) override { active = on != 0; }
    void Apply() override;
    void Reset() override;
    void SetSpeed(float x, float y, float z) override { speed = {x, y, z}; }
    LumenCore* view = nullptr;
  };

  int32_t Limited(int32_t n) const {
    if (subdivisionLimit_ > 0 && n > subdivisionLimit_) n = subdivisionLimit_;
    return frameLimit_ > 0 && n > frameLimit_ ? frameLimit_ : n;
  }

  int32_t subdivisionLimit_ = 0;
  int64_t frameBudget_ = 0;
  int32_t frameLimit_ = 0;  // the limit of the frame being replayed
  int32_t lastFrameLimit_ = 0;
  PictureFrame pictureFrame_;
  float clearAlpha_ = 1.0f;
  bool clearAlphaPending_ = false;
  Light light_;
  Cam camera_;
  Tool tool_;
  int32_t deviceContext_;
  int32_t width_ = 0, height_ = 0;
  int32_t backColor_ = 0;
  bool backColorPending_ = true;
  bool perspective_ = true;
  int32_t viewPlane_ = 1;
  std::array<double, 3> gridExtent_{10, 10, 10};
  int32_t gridStep_ = 1;
  bool showAxes_ = false;
  bool smoothLines_ = false;
  double lineScale_ = 1;
  bool initDone_ = false;
  bool inFrame_ = false;
  FrameList* recording_ = nullptr;  // the frame being recorded, if any
  bool recordFrames_ = false;
  FrameList frame_;  // the frame recorded by RenderFrame
  GLApi* frameGL_ = &DirectGL();
  int shareGroup_ = 0;
  ViewCanvas canvas_{*this};
  // The last frame's size and camera matrices, as the frame's Draw began with them.
  int32_t frameWidth_ = 0, frameHeight_ = 0;
  std::array<double, 16> frameProjection_{}, frameModelView_{};
  // The view's axes in world space for the frame being drawn: right, up, line of sight.
  std::array<double, 3> viewRight_{1, 0, 0}, viewUp_{0, 1, 0}, viewAxis_{0, 0, -1};
};

}  // namespace orvel
