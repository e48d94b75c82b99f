// The GL-side state and behaviour shared by the on-screen and the offscreen view.
#include "render/LumenCore.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numbers>

#include "mesh/FrameBudget.h"
#include "mesh/Matrix4.h"
#include "render/KeptShapes.h"
#include "render/OutlineFont.h"
#include "render/PresetViews.h"
#include "render/Primitives.h"
#include "scene/PackedRgb.h"

namespace orvel {
namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<double, 16>;  // column-major, as GL takes it

// The order of the arguments sets the sign: StartFrame's Cross(f, up) with f = (0, 0, -1) and up =
// (0, 1, 0) gives (1, 0, 0), the view's right. Swapped, it would mirror the picture.
Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
// A zero vector comes back unchanged instead of being divided by zero; StartFrame tests for that
// case after the call.
Vec Normalized(const Vec& v) {
  double l = Length(v);
  return l > 0 ? Vec{v[0] / l, v[1] / l, v[2] / l} : v;
}

using matrix4::Multiply;

Mat Rotation(const Vec& axis, double degrees) {
  return matrix4::Rotation(degrees, axis[0], axis[1], axis[2]);
}

// Direction from the origin to the eye, and the up direction, of each preset view.
struct Preset {
  Vec toEye, up;
};
// On false `p` is left untouched, and the callers fall back to the camera's own eye and target.
bool PresetOf(int32_t mode, Preset& p) {
  const PresetView* view = PresetViewOf(mode);
  if (!view || view->value == kViewPerspective) return false;
  p = {view->toEye, view->up};
  return true;
}

// Atomic, so views constructed on different threads still get different numbers.
std::atomic<int32_t> nextDeviceContext{1};
// Live contexts by share group: ContextReady counts up and ContextDying down, so the last one out
// can free what the group shares.
std::map<int, int>& LiveViewsPerGroup() {
  static std::map<int, int> m;
  return m;
}

// Degrees a pixel of drag turns per unit of the tool's speed.
constexpr double kDegreesPerPixel = 0.25;

}  // namespace

RgbImage ReadFramebufferRGB(int32_t width, int32_t height) {
  RgbImage img;
  if (width <= 0 || height <= 0) return img;
  img.width = width, img.height = height;
  img.rgb.resize(size_t(width) * height * 3);
  glFinish();
  // GL pads rows to 4 bytes by default, while the buffer is packed tight: a width of 5 needs 15
  // bytes a row but would be written as 16, shifting the rows and running past the end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.rgb.data());
  // GL's rows start at the bottom.
  const size_t row = size_t(width) * 3;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends inwards; with a height of 5, rows 0 and 4 and rows 1 and 3 change
  // places and row 2 stays.
  for (int32_t y = 0; y < height / 2; ++y) {
    uint8_t* a = &img.rgb[y * row];
    uint8_t* b = &img.rgb[(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  return img;
}

LumenCore::LumenCore() : deviceContext_(nextDeviceContext++) { tool_.view = this; }

LumenCore::~LumenCore() = default;

// The eye, target, ortho extents, depth range and tool turn are kept.
void LumenCore::ResetView() {
  camera_.s.viewMode = 0;
  camera_.s.panX = camera_.s.panY = 0;
  camera_.s.viewDistance = 10;
}

// Makes no GL call, so it works without a current context; StartFrame puts the pending colour into
// the next frame's numbers.
void LumenCore::SetBackColor(int32_t rgb) {
  backColor_ = rgb;
  backColorPending_ = true;
}

void LumenCore::CopyViewFrom(const LumenCore& other) {
  camera_.s = other.camera_.s;
  tool_.active = other.tool_.active;
  tool_.speed = other.tool_.speed;
  tool_.turn = other.tool_.turn;
  light_.position = other.light_.position;
  light_.enabled = other.light_.enabled;
  perspective_ = other.perspective_;
  viewPlane_ = other.viewPlane_;
  gridExtent_ = other.gridExtent_;
  gridStep_ = other.gridStep_;
  showAxes_ = other.showAxes_;
  smoothLines_ = other.smoothLines_;
  lineScale_ = other.lineScale_;
}

void LumenCore::SetClearAlpha(float a) {
  clearAlpha_ = a;
  clearAlphaPending_ = true;
}

// Needs the context current. It sends the alpha too, so a clear alpha still pending merely sets
// the same value again at the next frame.
void LumenCore::ApplyClearColour() {
  glClearColor(RedOf(backColor_) / 255.0f, GreenOf(backColor_) / 255.0f,
               BlueOf(backColor_) / 255.0f, clearAlpha_);
  backColorPending_ = false;
}

LumenLight& LumenCore::LightsItem(int32_t) { return light_; }

// RunGrid draws from -extent to +extent and counts its lines from the extent, so a negative value
// would leave it without lines along one direction.
void LumenCore::SetGridExtent(double x, double y, double z) {
  gridExtent_ = {std::fabs(x), std::fabs(y), std::fabs(z)};
}

// Keeps the distance and drops the direction, which a preset view supplies itself: (3, 4, 0) sets
// 5. A zero, infinite or NaN length leaves the old distance, so the eye cannot fall onto the
// target.
void LumenCore::Cam::SetViewPoint(float x, float y, float z) {
  float d = std::sqrt(x * x + y * y + z * z);
  if (d > 0 && std::isfinite(d)) s.viewDistance = d;
}

void LumenCore::Tool::Apply() {
  if (view) view->ApplyToolTurn();
}

void LumenCore::Tool::Reset() { turn = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

// The axes are those of the last frame started, so the scene follows the drag as the user sees it.
// With a speed of 2, a drag of 40 pixels turns 40 * 2 * 0.25 = 20 degrees. The new turn is
// multiplied on the left, so it acts after the turns already gathered.
void LumenCore::CameraToolDrag(float dx, float dy, bool roll) {
  if (!tool_.active) return;
  Mat r;
  if (roll) {
    r = Rotation(viewAxis_, -dx * tool_.speed[2] * kDegreesPerPixel);
  } else {
    Mat turnX = Rotation(viewUp_, dx * tool_.speed[0] * kDegreesPerPixel);
    Mat turnY = Rotation(viewRight_, dy * tool_.speed[1] * kDegreesPerPixel);
    r = Multiply(turnY, turnX);
  }
  tool_.turn = Multiply(r, tool_.turn);
}

// Outside a frame this does nothing, as the model-view matrix it multiplies is set up by the
// frame's start. A preset view looks at the origin, so the turn must pivot there and not about the
// camera's target.
void LumenCore::ApplyToolTurn() {
  if (!inFrame_) return;
  const auto& s = camera_.s;
  Preset p;
  Vec target = PresetOf(s.viewMode, p) ? Vec{0, 0, 0} : Vec{s.target[0], s.target[1], s.target[2]};
  // Three numbers of target, then the 16 of the turn, the layout RunToolTurn reads.
  std::array<double, 19> n;
  std::copy(target.begin(), target.end(), n.begin());
  std::copy(tool_.turn.begin(), tool_.turn.end(), n.begin() + 3);
  if (recording_) return recording_->AddViewCall(draw::ToolTurn{{n.begin(), n.end()}});
  RunToolTurn(n.data());
}

// GL applies the last of these to a vertex first: the target moves to the origin, the scene turns,
// and the target moves back. The target itself therefore stays where it was.
void LumenCore::RunToolTurn(const double* n) {
  glMatrixMode(GL_MODELVIEW);
  glTranslated(n[0], n[1], n[2]);
  glMultMatrixd(n + 3);
  glTranslated(-n[0], -n[1], -n[2]);
}

// The numbers of a frame's start: what the frame clears to, its size, camera and light.
namespace frame_start {
// Offsets into the flat array that StartFrame fills and that RunFrameStart and FrameStartModelView
// read. An entry of several numbers pushes the next one on: kLook starts at 27 and holds 16, so
// kEye is 43. A new entry must leave room for its full width, and kCount must stay last, as it
// sizes the array.
enum : std::size_t {
  kWidth,
  kHeight,
  kSetClear,               // the background colour with the clear alpha
  kClear,                  // r, g, b
  kSetAlpha = kClear + 3,  // only the clear alpha
  kClearAlpha,
  kPictureZoom,
  kZoom,               // x, y
  kShift = kZoom + 2,  // x, y
  kPerspective = kShift + 2,
  kFov,
  kAspect,
  kNear,
  kFar,
  kOrtho,                    // left, right, bottom, top
  kCameraMove = kOrtho + 4,  // x, y, z
  kPan = kCameraMove + 3,    // x, y
  kLook = kPan + 2,          // 16, column-major
  kEye = kLook + 16,         // x, y, z
  kLight = kEye + 3,         // x, y, z, w
  kLightOn = kLight + 4,
  kLineScale,
  kCount
};
}  // namespace frame_start

// Works out the frame's start as plain numbers without touching GL, so a frame can be recorded
// with no context current. The numbers are then recorded or run at once, and both ways end in
// RunFrameStart, which keeps the pictures the same.
void LumenCore::StartFrame() {
  namespace fs = frame_start;
  // Zeroed, so flags and values not set below, such as kFov in an orthographic view, read as 0.
  std::array<double, fs::kCount> n{};
  n[fs::kWidth] = width_, n[fs::kHeight] = height_;
  if (backColorPending_) {
    n[fs::kSetClear] = 1;
    n[fs::kClear] = RedOf(backColor_) / 255.0f;
    n[fs::kClear + 1] = GreenOf(backColor_) / 255.0f;
    n[fs::kClear + 2] = BlueOf(backColor_) / 255.0f;
    // Used up even when the frame is merely being recorded, which is why RecordNextFrame saves and
    // restores the pending flags.
    backColorPending_ = false;
  }
  n[fs::kClearAlpha] = clearAlpha_;
  if (clearAlphaPending_) {
    n[fs::kSetAlpha] = 1;
    clearAlphaPending_ = false;
  }

  const auto& s = camera_.s;
  const PictureFrame& pf = pictureFrame_;
  // A tile takes the shape of the whole picture; otherwise 800 x 600 gives 1.33, and a height of 0
  // gives 1 instead of a division by zero.
  const double aspect = pf.aspect > 0 ? pf.aspect : height_ > 0 ? double(width_) / height_ : 1.0;
  // Keeps 0 < near < far, which a perspective projection needs: a near plane of 0 becomes 0.01,
  // and near 5 with far 5 gives far 105.
  double nearP = s.nearPlane > 0 ? s.nearPlane : 0.01;
  double farP = s.farPlane > nearP ? s.farPlane : nearP + 100;
  if (pf.nearPlane > 0 && pf.farPlane > pf.nearPlane) nearP = pf.nearPlane, farP = pf.farPlane;
  // Negated because moving the camera one way moves the scene the other way; the pan and the eye
  // below are negated for the same reason.
  for (int k = 0; k < 3; ++k) n[fs::kCameraMove + k] = -pf.cameraMove[k];
  if (pf.zoom[0] != 1 || pf.zoom[1] != 1 || pf.shift[0] != 0 || pf.shift[1] != 0) {
    n[fs::kPictureZoom] = 1;
    n[fs::kZoom] = pf.zoom[0], n[fs::kZoom + 1] = pf.zoom[1];
    n[fs::kShift] = pf.shift[0], n[fs::kShift + 1] = pf.shift[1];
  }
  n[fs::kPerspective] = perspective_ ? 1 : 0;
  n[fs::kAspect] = aspect, n[fs::kNear] = nearP, n[fs::kFar] = farP;
  if (perspective_) {
    n[fs::kFov] = std::clamp(s.fieldOfView, 0.1, 179.0);
  } else {
    // The extents give a rectangle; its sign pattern does not mirror the picture. The
    // rectangle is widened on one axis to the view's shape so nothing is stretched.
    const auto& o = s.ortho;
    double cx = (o[0] + o[1]) / 2, cy = (o[2] + o[3]) / 2;
    double hw = std::fabs(o[1] - o[0]) / 2, hh = std::fabs(o[3] - o[2]) / 2;
    // Written as !(x > 0) so that NaN counts as empty too. A rectangle with no size on either axis
    // becomes 2 by 2.
    if (!(hw > 0) && !(hh > 0)) hw = hh = 1;
    // Testing the height first keeps the division from running on zero. The default extents give
    // hw = hh = 5; at an aspect of 2 the ratio 1 is not above 2, so hw grows to 10 and the view
    // shows -10..10 by -5..5.
    if (!(hh > 0) || hw / hh > aspect)
      hh = hw / aspect;
    else
      hw = hh * aspect;
    n[fs::kOrtho] = cx - hw, n[fs::kOrtho + 1] = cx + hw;
    n[fs::kOrtho + 2] = cy - hh, n[fs::kOrtho + 3] = cy + hh;
  }

  Vec eye, target, up{0, 1, 0};
  Preset p;
  if (PresetOf(s.viewMode, p)) {
    // The eye set each frame does not turn a preset view.
    eye = {p.toEye[0] * s.viewDistance, p.toEye[1] * s.viewDistance, p.toEye[2] * s.viewDistance};
    target = {0, 0, 0};
    up = p.up;
  } else {
    eye = {s.eye[0], s.eye[1], s.eye[2]};
    target = {s.target[0], s.target[1], s.target[2]};
  }
  Vec f = Normalized({target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]});
  // With the eye on the target there is no direction to look in, so the view falls back to looking
  // along -z.
  if (Length(f) == 0) f = {0, 0, -1};
  Vec side = Cross(f, up);
  // A line of sight parallel to `up` gives a cross product of zero, which cannot be normalized.
  // Looking straight down, the substitute gives side = (1, 0, 0) and u = (0, 0, -1), so -z points
  // up the picture.
  if (Length(side) < 1e-9) side = Cross(f, Vec{0, 0, -1});  // looking straight up or down
  side = Normalized(side);
  // `side` and `f` are perpendicular and of length 1, so their product needs no normalizing.
  Vec u = Cross(side, f);
  viewRight_ = side, viewUp_ = u, viewAxis_ = f;

  // The rows of the rotation are right, up and backward, written column by column as GL expects.
  const Mat look = {side[0], u[0], -f[0], 0, side[1], u[1], -f[1], 0,
                    side[2], u[2], -f[2], 0, 0,       0,    0,     1};
  // pan moves the camera across its view
  n[fs::kPan] = -s.panX, n[fs::kPan + 1] = -s.panY;
  std::copy(look.begin(), look.end(), n.begin() + fs::kLook);
  for (int k = 0; k < 3; ++k) n[fs::kEye + k] = -eye[k];
  for (int k = 0; k < 4; ++k) n[fs::kLight + k] = light_.position[k];
  n[fs::kLightOn] = light_.enabled ? 1 : 0;
  n[fs::kLineScale] = lineScale_;

  if (recording_) return recording_->AddViewCall(draw::FrameStart{{n.begin(), n.end()}});
  RunFrameStart(n.data());
}

// Needs the context current. The order matters: the clear colour comes before glClear, and the
// camera matrix before the light's position.
void LumenCore::RunFrameStart(const double* n) {
  namespace fs = frame_start;
  const int width = int(n[fs::kWidth]), height = int(n[fs::kHeight]);
  const float alpha = float(n[fs::kClearAlpha]);
  if (n[fs::kSetClear] != 0)
    glClearColor(float(n[fs::kClear]), float(n[fs::kClear + 1]), float(n[fs::kClear + 2]), alpha);
  if (n[fs::kSetAlpha] != 0) {
    // Only the alpha changes: the colour stays as the renderer or BackColor set it.
    GLfloat c[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    glClearColor(c[0], c[1], c[2], alpha);
  }
  glViewport(0, 0, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_NORMALIZE);

  // A Draw that pushed without popping must not push the next frames off the stack.
  for (GLenum mode : {GL_MODELVIEW, GL_PROJECTION}) {
    glMatrixMode(mode);
    GLint depth = 1;
    glGetIntegerv(mode == GL_MODELVIEW ? GL_MODELVIEW_STACK_DEPTH : GL_PROJECTION_STACK_DEPTH,
                  &depth);
    // A depth of 1 is the base matrix alone, which must not be popped: a depth of 4 is popped
    // three times.
    for (; depth > 1; --depth) glPopMatrix();
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Multiplied in before the projection, so it acts on the picture already projected: x becomes
  // zoom * x + shift. A zoom of 2 with a shift of 1 takes -1..0 to -1..1, so the left half fills
  // the frame.
  if (n[fs::kPictureZoom] != 0) {
    glTranslated(n[fs::kShift], n[fs::kShift + 1], 0);
    glScaled(n[fs::kZoom], n[fs::kZoom + 1], 1);
  }
  if (n[fs::kPerspective] != 0) {
    gluPerspective(n[fs::kFov], n[fs::kAspect], n[fs::kNear], n[fs::kFar]);
  } else {
    glOrtho(n[fs::kOrtho], n[fs::kOrtho + 1], n[fs::kOrtho + 2], n[fs::kOrtho + 3], n[fs::kNear],
            n[fs::kFar]);
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixd(FrameStartModelView(n).data());

  frameWidth_ = width, frameHeight_ = height;
  // Read back before the Draw event adds transforms of its own, so these hold the bare camera of
  // the frame.
  glGetDoublev(GL_PROJECTION_MATRIX, frameProjection_.data());
  glGetDoublev(GL_MODELVIEW_MATRIX, frameModelView_.data());

  const std::array<float, 4> light = {float(n[fs::kLight]), float(n[fs::kLight + 1]),
                                      float(n[fs::kLight + 2]), float(n[fs::kLight + 3])};
  // GL transforms the position by the model-view matrix current at this call. Set after the
  // camera, the light stays fixed in the scene; set earlier, it would be placed relative to
  // something else.
  glLightfv(GL_LIGHT0, GL_POSITION, light.data());
  if (n[fs::kLightOn] != 0) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  } else {
    glDisable(GL_LIGHTING);
  }
  glLineWidth(float(n[fs::kLineScale]));
  glPointSize(float(n[fs::kLineScale]));
}

// A scene point passes through the factors from right to left: moved by minus the eye, turned into
// the view's axes, then panned and moved along those axes. With the eye at (0, 0, 10) looking
// along -z, the scene's origin lands at (0, 0, -10).
std::array<double, 16> FrameStartModelView(const double* n) {
  namespace fs = frame_start;
  using matrix4::Translation;
  Mat m = Multiply(Translation(n[fs::kCameraMove], n[fs::kCameraMove + 1], n[fs::kCameraMove + 2]),
                   Translation(n[fs::kPan], n[fs::kPan + 1], 0));
  Mat look;
  std::copy(n + fs::kLook, n + fs::kLook + 16, look.begin());
  m = Multiply(m, look);
  return Multiply(m, Translation(n[fs::kEye], n[fs::kEye + 1], n[fs::kEye + 2]));
}

void LumenCore::RecordNextFrame(FrameList& list) {
  list.Clear();
  // The list is already cleared, so a caller finds it empty here. Going on would run Init and
  // InitGL inside a recording, where no context need be current.
  if (!initDone_) return;
  const bool colour = backColorPending_, alpha = clearAlphaPending_;
  RecordFrame(width_, height_, list);
  backColorPending_ = colour, clearAlphaPending_ = alpha;
}

void LumenCore::InitGraphics() {
  // On failure `started_` stays false, and Frame then sends no events.
  if (!OpenGraphics()) return;
  started_ = true;
  GraphicsStarted();
}

void LumenCore::ContextReady(int shareGroup) {
  shareGroup_ = shareGroup;
  ++LiveViewsPerGroup()[shareGroup];
  glEnable(GL_NORMALIZE);
  // Dithering may alter a flat colour slightly, and a colour read back must match the one drawn.
  glDisable(GL_DITHER);
  ApplyClearColour();
}

void LumenCore::ContextDying() {
  // Group 0 means there is no context to account for, so a second call, or one without
  // ContextReady, does not count down again.
  if (shareGroup_ == 0) return;
  auto& live = LiveViewsPerGroup();
  // With two views in a group, the first to go leaves the glyphs and shapes for the other; the
  // second brings the count to 0 and frees them.
  if (--live[shareGroup_] <= 0) {
    font::ReleaseShareGroup(shareGroup_);
    prims::ReleaseShapes(shareGroup_);
    live.erase(shareGroup_);
  }
  shareGroup_ = 0;
}

namespace {

// The divided solids of a recorded frame, with their subdivisions as the scene asks.
std::vector<geometry::Divided> DividedSolids(const FrameList& list) {
  std::vector<geometry::Divided> out;
  list.Visit([&out](const auto& c) {
    using T = std::decay_t<decltype(c)>;
    if constexpr (kIsDivided<T>) {
      // Copied because the visited call is const; the recorded shape keeps the divisions the scene
      // asked for.
      T shape = c;
      const auto [around, along] = shape.Divisions();
      out.push_back({around, along});
    }
  });
  return out;
}

}  // namespace

// The triangle budget needs the whole frame known before anything is drawn, so it applies on the
// recorded path alone: record, work out one limit for all divided solids, then replay under it.
void LumenCore::RenderFrame(int width, int height) {
  if (!recordFrames_) return Frame(width, height, nullptr);
  RecordFrame(width, height, frame_);
  frameLimit_ = frameBudget_ > 0 ? geometry::FrameSubdivisionLimit(DividedSolids(frame_),
                                                                   frameBudget_, subdivisionLimit_)
                                 : 0;
  ReplayFrame(frame_);
  lastFrameLimit_ = frameLimit_;
  // Cleared so that drawing outside this replay is bound by `subdivisionLimit_` alone.
  frameLimit_ = 0;
}

void LumenCore::RecordFrame(int width, int height, FrameList& list) {
  list.Clear();
  Frame(width, height, &list);
}

void LumenCore::Frame(int width, int height, FrameList* list) {
  // Set before any event runs, so handlers asking for the view's size get this frame's.
  SetSize(width, height);
  // Set before the events and StartFrame, so whatever they draw goes into the list. A null list
  // makes the same code draw at once.
  recording_ = list;
  const prims::KeepShapesIn keep(shareGroup_);
  inFrame_ = true;
  // Init and InitGL run ahead of StartFrame, so the camera, light and background they set already
  // hold for this first frame.
  if (started_ && !initDone_) {
    initDone_ = true;
    if (events_) {
      events_->Init();
      events_->InitGL();
    }
  }
  StartFrame();
  // Until InitGraphics succeeds, a frame is still cleared and set up but has no content.
  if (started_ && events_) events_->Draw();
  if (recording_)
    recording_->AddViewCall(draw::FrameEnd{});
  else
    glFlush();
  inFrame_ = false;
  recording_ = nullptr;
}

// The camera, tool turn and grid come from the recorded numbers, not the view's present settings,
// so changes made since the recording do not show. Calls that are not the view's own go to Draw.
void LumenCore::ReplayFrame(const FrameList& list) {
  const prims::KeepShapesIn keep(shareGroup_);
  list.Visit([this](const auto& c) {
    using T = std::decay_t<decltype(c)>;
    if constexpr (std::is_same_v<T, draw::FrameStart>)
      RunFrameStart(c.numbers.data());
    else if constexpr (std::is_same_v<T, draw::ToolTurn>)
      RunToolTurn(c.numbers.data());
    else if constexpr (std::is_same_v<T, draw::Grid>)
      RunGrid(c.numbers.data());
    else if constexpr (std::is_same_v<T, draw::FrameEnd>)
      glFlush();
    else
      Draw(c);
  });
}

void LumenCore::Take(const CanvasCall& call) {
  if (recording_) return recording_->Add(call);
  std::visit([this](const auto& c) { Draw(c); }, call);
}

// The branch is picked at compile time from the call's type. Primitives and text have their own
// modules; groups, meshes and everything else go through `frameGL_`, so a replacement set by
// SetFrameGL sees those and not the primitives or text.
template <class Call>
void LumenCore::Draw(const Call& c) {
  if constexpr (kIsPrimitive<Call>) {
    Call shape = c;
    if constexpr (kIsDivided<Call>) {
      auto [around, along] = shape.Divisions();
      // The smaller of the two limits wins: 64 divisions under a view limit of 32 and a frame
      // limit of 20 become 20. The change is made to the copy, so a recorded call can be replayed
      // later under another limit.
      around = Limited(around), along = Limited(along);
    }
    prims::Draw(int32_t(CallIndex<Call>()), shape);
  } else if constexpr (std::is_same_v<Call, draw::DrawText3D>) {
    if (shareGroup_ == 0) return;  // no context yet
    font::DrawText3D(c.font, shareGroup_, c.text, c.x, c.y, c.z, c.size, c.colour);
  } else if constexpr (std::is_same_v<Call, draw::DrawModelGroups>) {
    frameGL_->DrawModelGroups(*c.groups, c.generation);
  } else if constexpr (std::is_same_v<Call, draw::DrawMesh>) {
    frameGL_->DrawMesh(*c.mesh, c.generation);
  } else {
    c.Send(*frameGL_);
  }
}

void LumenCore::DrawGrid() {
  // RunGrid reads these eight by position, so the order here and there must change together.
  const std::array<double, 8> n = {
      double(viewPlane_), double(gridStep_),     gridExtent_[0],           gridExtent_[1],
      gridExtent_[2],     showAxes_ ? 1.0 : 0.0, smoothLines_ ? 1.0 : 0.0, lineScale_};
  if (recording_) return recording_->AddViewCall(draw::Grid{{n.begin(), n.end()}});
  RunGrid(n.data());
}

void LumenCore::RunGrid(const double* n) {
  const int32_t viewPlane = int32_t(n[0]), gridStep = int32_t(n[1]);
  const double gridExtent[3] = {n[2], n[3], n[4]};
  const bool showAxes = n[5] != 0, smoothLines = n[6] != 0;
  const float lineScale = float(n[7]);
  // Covers what is changed below: enables, colour, line width, blend function, depth function and
  // smoothing hint. The glPopAttrib at the end must be reached, or the attribute stack grows with
  // each grid.
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
               GL_DEPTH_BUFFER_BIT | GL_HINT_BIT);
  glDisable(GL_LIGHTING);
  // The grid's colours must not reach the material of what is drawn next.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  // The axes lie on the grid's middle lines at equal depth; with GL_LESS the grey lines drawn
  // first would hide them.
  glDepthFunc(GL_LEQUAL);
  if (smoothLines) {
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // The plane's two axes: 0 x, 1 y, 2 z.
  int a = 0, b = 2;
  if (viewPlane == 2) a = 0, b = 1;
  if (viewPlane == 4) a = 1, b = 2;
  const double step = gridStep > 0 ? gridStep : 1;
  const double ea = gridExtent[a], eb = gridExtent[b];
  // Capped before the conversion to int, so a huge extent can neither overflow it nor draw more
  // than 2001 lines a direction. An extent of 10 with step 3 gives 3, so lines sit at -9 to 9
  // while each still runs the full -10 to 10.
  const int na = int(std::min(ea / step, 1000.0)), nb = int(std::min(eb / step, 1000.0));

  glLineWidth(lineScale);
  glColor3f(0.6f, 0.6f, 0.6f);
  glBegin(GL_LINES);
  double p[3] = {0, 0, 0};
  for (int i = -nb; i <= nb; ++i) {  // lines along axis a
    p[b] = i * step;
    p[a] = -ea;
    glVertex3dv(p);
    p[a] = ea;
    glVertex3dv(p);
  }
  p[a] = p[b] = 0;
  for (int i = -na; i <= na; ++i) {  // lines along axis b
    p[a] = i * step;
    p[b] = -eb;
    glVertex3dv(p);
    p[b] = eb;
    glVertex3dv(p);
  }
  glEnd();

  if (showAxes) {
    // The width cannot change between glBegin and glEnd, so the axes need a batch of their own.
    glLineWidth(2 * lineScale);
    glBegin(GL_LINES);
    const float colours[3][3] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.3f, 0.4f, 1}};
    for (int axis = 0; axis < 3; ++axis) {
      double q[3] = {0, 0, 0};
      glColor3fv(colours[axis]);
      q[axis] = -gridExtent[axis];
      glVertex3dv(q);
      q[axis] = gridExtent[axis];
      glVertex3dv(q);
    }
    glEnd();
  }
  glPopAttrib();
}

void LumenCore::CreateOutlineFont(int32_t, int32_t& font, const std::string& face, int32_t, int32_t,
                                  float& depth, int32_t&, int32_t&) {
  // Every view of the program shares its fonts, so the device context only has to name
  // some view; the glyphs are made by whichever context draws them.
  font = font::CreateOutlineFont(face, depth);
}

}  // namespace orvel
