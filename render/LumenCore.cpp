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

Vec Cross(const Vec& a, const Vec& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const Vec& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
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
bool PresetOf(int32_t mode, Preset& p) {
  const PresetView* view = PresetViewOf(mode);
  if (!view || view->value == kViewPerspective) return false;
  p = {view->toEye, view->up};
  return true;
}

std::atomic<int32_t> nextDeviceContext{1};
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
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, img.rgb.data());
  // GL's rows start at the bottom.
  const size_t row = size_t(width) * 3;
  std::vector<uint8_t> tmp(row);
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

void LumenCore::ResetView() {
  camera_.s.viewMode = 0;
  camera_.s.panX = camera_.s.panY = 0;
  camera_.s.viewDistance = 10;
}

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

void LumenCore::ApplyClearColour() {
  glClearColor(RedOf(backColor_) / 255.0f, GreenOf(backColor_) / 255.0f,
               BlueOf(backColor_) / 255.0f, clearAlpha_);
  backColorPending_ = false;
}

LumenLight& LumenCore::LightsItem(int32_t) { return light_; }

void LumenCore::SetGridExtent(double x, double y, double z) {
  gridExtent_ = {std::fabs(x), std::fabs(y), std::fabs(z)};
}

void LumenCore::Cam::SetViewPoint(float x, float y, float z) {
  float d = std::sqrt(x * x + y * y + z * z);
  if (d > 0 && std::isfinite(d)) s.viewDistance = d;
}

void LumenCore::Tool::Apply() {
  if (view) view->ApplyToolTurn();
}

void LumenCore::Tool::Reset() { turn = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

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

void LumenCore::ApplyToolTurn() {
  if (!inFrame_) return;
  const auto& s = camera_.s;
  Preset p;
  Vec target = PresetOf(s.viewMode, p) ? Vec{0, 0, 0} : Vec{s.target[0], s.target[1], s.target[2]};
  std::array<double, 19> n;
  std::copy(target.begin(), target.end(), n.begin());
  std::copy(tool_.turn.begin(), tool_.turn.end(), n.begin() + 3);
  if (recording_) return recording_->Add(FrameList::Op::ToolTurn, n.data(), n.size());
  RunToolTurn(n.data());
}

void LumenCore::RunToolTurn(const double* n) {
  glMatrixMode(GL_MODELVIEW);
  glTranslated(n[0], n[1], n[2]);
  glMultMatrixd(n + 3);
  glTranslated(-n[0], -n[1], -n[2]);
}

// The numbers of a frame's start: what the frame clears to, its size, camera and light.
namespace frame_start {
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

void LumenCore::StartFrame() {
  namespace fs = frame_start;
  std::array<double, fs::kCount> n{};
  n[fs::kWidth] = width_, n[fs::kHeight] = height_;
  if (backColorPending_) {
    n[fs::kSetClear] = 1;
    n[fs::kClear] = RedOf(backColor_) / 255.0f;
    n[fs::kClear + 1] = GreenOf(backColor_) / 255.0f;
    n[fs::kClear + 2] = BlueOf(backColor_) / 255.0f;
    backColorPending_ = false;
  }
  n[fs::kClearAlpha] = clearAlpha_;
  if (clearAlphaPending_) {
    n[fs::kSetAlpha] = 1;
    clearAlphaPending_ = false;
  }

  const auto& s = camera_.s;
  const PictureFrame& pf = pictureFrame_;
  const double aspect = pf.aspect > 0 ? pf.aspect : height_ > 0 ? double(width_) / height_ : 1.0;
  double nearP = s.nearPlane > 0 ? s.nearPlane : 0.01;
  double farP = s.farPlane > nearP ? s.farPlane : nearP + 100;
  if (pf.nearPlane > 0 && pf.farPlane > pf.nearPlane) nearP = pf.nearPlane, farP = pf.farPlane;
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
    if (!(hw > 0) && !(hh > 0)) hw = hh = 1;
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
  if (Length(f) == 0) f = {0, 0, -1};
  Vec side = Cross(f, up);
  if (Length(side) < 1e-9) side = Cross(f, Vec{0, 0, -1});  // looking straight up or down
  side = Normalized(side);
  Vec u = Cross(side, f);
  viewRight_ = side, viewUp_ = u, viewAxis_ = f;

  const Mat look = {side[0], u[0], -f[0], 0, side[1], u[1], -f[1], 0,
                    side[2], u[2], -f[2], 0, 0,       0,    0,     1};
  // pan moves the camera across its view
  n[fs::kPan] = -s.panX, n[fs::kPan + 1] = -s.panY;
  std::copy(look.begin(), look.end(), n.begin() + fs::kLook);
  for (int k = 0; k < 3; ++k) n[fs::kEye + k] = -eye[k];
  for (int k = 0; k < 4; ++k) n[fs::kLight + k] = light_.position[k];
  n[fs::kLightOn] = light_.enabled ? 1 : 0;
  n[fs::kLineScale] = lineScale_;

  if (recording_) return recording_->Add(FrameList::Op::FrameStart, n.data(), n.size());
  RunFrameStart(n.data());
}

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
    for (; depth > 1; --depth) glPopMatrix();
  }

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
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
  glGetDoublev(GL_PROJECTION_MATRIX, frameProjection_.data());
  glGetDoublev(GL_MODELVIEW_MATRIX, frameModelView_.data());

  const std::array<float, 4> light = {float(n[fs::kLight]), float(n[fs::kLight + 1]),
                                      float(n[fs::kLight + 2]), float(n[fs::kLight + 3])};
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
  if (!initDone_) return;
  const bool colour = backColorPending_, alpha = clearAlphaPending_;
  RecordFrame(width_, height_, list);
  backColorPending_ = colour, clearAlphaPending_ = alpha;
}

void LumenCore::InitGraphics() {
  if (!OpenGraphics()) return;
  started_ = true;
  GraphicsStarted();
}

void LumenCore::ContextReady(int shareGroup) {
  shareGroup_ = shareGroup;
  ++LiveViewsPerGroup()[shareGroup];
  glEnable(GL_NORMALIZE);
  glDisable(GL_DITHER);
  ApplyClearColour();
}

void LumenCore::ContextDying() {
  if (shareGroup_ == 0) return;
  auto& live = LiveViewsPerGroup();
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
  using Op = FrameList::Op;
  std::vector<geometry::Divided> out;
  for (const FrameList::Command& c : list.Commands()) {
    const double* n = list.Numbers(c);
    auto at = [n](int k) { return int32_t(std::clamp(n[k], -2147483648.0, 2147483647.0)); };
    switch (c.op) {
      case Op::SolidSphere:
      case Op::WireSphere: out.push_back({at(1), at(2)}); break;
      case Op::SolidCone:
      case Op::WireCone:
      case Op::SolidTorus:
      case Op::WireTorus: out.push_back({at(2), at(3)}); break;
      case Op::SolidCylinder:
      case Op::WireCylinder: out.push_back({at(3), at(4)}); break;
      default: break;
    }
  }
  return out;
}

}  // namespace

void LumenCore::RenderFrame(int width, int height) {
  if (!recordFrames_) return Frame(width, height, nullptr);
  RecordFrame(width, height, frame_);
  frameLimit_ = frameBudget_ > 0 ? geometry::FrameSubdivisionLimit(DividedSolids(frame_),
                                                                   frameBudget_, subdivisionLimit_)
                                 : 0;
  ReplayFrame(frame_);
  lastFrameLimit_ = frameLimit_;
  frameLimit_ = 0;
}

void LumenCore::RecordFrame(int width, int height, FrameList& list) {
  list.Clear();
  Frame(width, height, &list);
}

void LumenCore::Frame(int width, int height, FrameList* list) {
  SetSize(width, height);
  recording_ = list;
  const FrameRecording routeGL(list);
  const prims::KeepShapesIn keep(shareGroup_);
  inFrame_ = true;
  if (started_ && !initDone_) {
    initDone_ = true;
    if (events_) {
      events_->Init();
      events_->InitGL();
    }
  }
  StartFrame();
  if (started_ && events_) events_->Draw();
  if (recording_)
    recording_->Add(FrameList::Op::FrameEnd);
  else
    glFlush();
  inFrame_ = false;
  recording_ = nullptr;
}

void LumenCore::ReplayFrame(const FrameList& list) {
  using Op = FrameList::Op;
  GLApi& gl = *frameGL_;
  const prims::KeepShapesIn keep(shareGroup_);
  for (const FrameList::Command& c : list.Commands()) {
    const double* n = list.Numbers(c);
    const auto f = [n](int k) { return float(n[k]); };
    const auto i = [n](int k) { return int32_t(n[k]); };
    const auto u = [n](int k) { return unsigned(n[k]); };
    switch (c.op) {
      case Op::ClearColor: gl.ClearColor(f(0), f(1), f(2), f(3)); break;
      case Op::Enable: gl.Enable(u(0)); break;
      case Op::ShadeModel: gl.ShadeModel(u(0)); break;
      case Op::Materialfv: gl.Materialfv(u(0), u(1), {f(2), f(3), f(4), f(5)}); break;
      case Op::Materialf: gl.Materialf(u(0), u(1), f(2)); break;
      case Op::PushMatrix: gl.PushMatrix(); break;
      case Op::PopMatrix: gl.PopMatrix(); break;
      case Op::Color3d: gl.Color3d(n[0], n[1], n[2]); break;
      case Op::Color3f: gl.Color3f(f(0), f(1), f(2)); break;
      case Op::Rotatef: gl.Rotatef(f(0), f(1), f(2), f(3)); break;
      case Op::Scalef: gl.Scalef(f(0), f(1), f(2)); break;
      case Op::Translated: gl.Translated(n[0], n[1], n[2]); break;
      case Op::DrawVertices:
        gl.DrawVertices(u(0), c.size ? list.Vertices(c) : nullptr, i(1));
        break;
      case Op::ColorMask: gl.ColorMask(n[0] != 0); break;
      case Op::BeginOutline: gl.BeginOutline(f(0), f(1), f(2)); break;
      case Op::EndOutline: gl.EndOutline(); break;
      case Op::DrawModelGroups: {
        const FrameList::ModelRef& m = list.Model(c);
        gl.DrawModelGroups(*m.groups, m.generation);
        break;
      }
      case Op::DrawMesh: {
        const FrameList::MeshRef& m = list.Mesh(c);
        gl.DrawMesh(*m.mesh, m.generation);
        break;
      }
      case Op::FrameStart: RunFrameStart(n); break;
      case Op::ToolTurn: RunToolTurn(n); break;
      case Op::Grid: RunGrid(n); break;
      case Op::SolidSphere: SolidSphere(n[0], i(1), i(2)); break;
      case Op::WireSphere: WireSphere(n[0], i(1), i(2)); break;
      case Op::SolidCone: SolidCone(n[0], n[1], i(2), i(3)); break;
      case Op::WireCone: WireCone(n[0], n[1], i(2), i(3)); break;
      case Op::SolidCube: SolidCube(n[0]); break;
      case Op::WireCube: WireCube(n[0]); break;
      case Op::SolidTorus: SolidTorus(n[0], n[1], i(2), i(3)); break;
      case Op::WireTorus: WireTorus(n[0], n[1], i(2), i(3)); break;
      case Op::SolidIcosahedron: SolidIcosahedron(f(0)); break;
      case Op::WireIcosahedron: WireIcosahedron(f(0)); break;
      case Op::SolidTetrahedron: SolidTetrahedron(f(0)); break;
      case Op::WireTetrahedron: WireTetrahedron(f(0)); break;
      case Op::SolidCylinder:
      case Op::WireCylinder: {
        int32_t slices = i(3), stacks = i(4);
        if (c.op == Op::SolidCylinder)
          SolidCylinder(f(0), f(1), f(2), slices, stacks);
        else
          WireCylinder(f(0), f(1), f(2), slices, stacks);
        break;
      }
      case Op::SolidBox: SolidBox(f(0), f(1), f(2)); break;
      case Op::Text:
        DrawText3D(i(0), std::string(list.Text(c)), f(1), f(2), f(3), n[4], i(5));
        break;
      case Op::FrameEnd: glFlush(); break;
    }
  }
}

void LumenCore::DrawGrid() {
  const std::array<double, 8> n = {
      double(viewPlane_), double(gridStep_),     gridExtent_[0],           gridExtent_[1],
      gridExtent_[2],     showAxes_ ? 1.0 : 0.0, smoothLines_ ? 1.0 : 0.0, lineScale_};
  if (recording_) return recording_->Add(FrameList::Op::Grid, n.data(), n.size());
  RunGrid(n.data());
}

void LumenCore::RunGrid(const double* n) {
  const int32_t viewPlane = int32_t(n[0]), gridStep = int32_t(n[1]);
  const double gridExtent[3] = {n[2], n[3], n[4]};
  const bool showAxes = n[5] != 0, smoothLines = n[6] != 0;
  const float lineScale = float(n[7]);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
               GL_DEPTH_BUFFER_BIT | GL_HINT_BIT);
  glDisable(GL_LIGHTING);
  // The grid's colours must not reach the material of what is drawn next.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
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

// Each primitive is added to the frame being recorded, or drawn at once.
bool LumenCore::Recorded(FrameList::Op op, std::initializer_list<double> numbers) {
  if (!recording_) return false;
  recording_->Add(op, numbers);
  return true;
}

void LumenCore::SolidSphere(double r, int32_t sl, int32_t st) {
  if (Recorded(FrameList::Op::SolidSphere, {r, double(sl), double(st)})) return;
  prims::SolidSphere(r, Limited(sl), Limited(st));
}
void LumenCore::WireSphere(double r, int32_t sl, int32_t st) {
  if (Recorded(FrameList::Op::WireSphere, {r, double(sl), double(st)})) return;
  prims::WireSphere(r, Limited(sl), Limited(st));
}
void LumenCore::SolidCone(double b, double h, int32_t sl, int32_t st) {
  if (Recorded(FrameList::Op::SolidCone, {b, h, double(sl), double(st)})) return;
  prims::SolidCone(b, h, Limited(sl), Limited(st));
}
void LumenCore::WireCone(double b, double h, int32_t sl, int32_t st) {
  if (Recorded(FrameList::Op::WireCone, {b, h, double(sl), double(st)})) return;
  prims::WireCone(b, h, Limited(sl), Limited(st));
}
void LumenCore::SolidCube(double e) {
  if (Recorded(FrameList::Op::SolidCube, {e})) return;
  prims::SolidCube(e);
}
void LumenCore::WireCube(double e) {
  if (Recorded(FrameList::Op::WireCube, {e})) return;
  prims::WireCube(e);
}
void LumenCore::SolidTorus(double i, double o, int32_t s, int32_t r) {
  if (Recorded(FrameList::Op::SolidTorus, {i, o, double(s), double(r)})) return;
  prims::SolidTorus(i, o, Limited(s), Limited(r));
}
void LumenCore::WireTorus(double i, double o, int32_t s, int32_t r) {
  if (Recorded(FrameList::Op::WireTorus, {i, o, double(s), double(r)})) return;
  prims::WireTorus(i, o, Limited(s), Limited(r));
}
void LumenCore::SolidIcosahedron(float s) {
  if (Recorded(FrameList::Op::SolidIcosahedron, {s})) return;
  prims::SolidIcosahedron(s);
}
void LumenCore::WireIcosahedron(float s) {
  if (Recorded(FrameList::Op::WireIcosahedron, {s})) return;
  prims::WireIcosahedron(s);
}
void LumenCore::SolidTetrahedron(float s) {
  if (Recorded(FrameList::Op::SolidTetrahedron, {s})) return;
  prims::SolidTetrahedron(s);
}
void LumenCore::WireTetrahedron(float s) {
  if (Recorded(FrameList::Op::WireTetrahedron, {s})) return;
  prims::WireTetrahedron(s);
}
void LumenCore::SolidCylinder(float b, float t, float h, int32_t& sl, int32_t& st) {
  if (Recorded(FrameList::Op::SolidCylinder, {b, t, h, double(sl), double(st)})) return;
  int32_t slices = Limited(sl), stacks = Limited(st);
  prims::SolidCylinder(b, t, h, slices, stacks);
}
void LumenCore::WireCylinder(float b, float t, float h, int32_t& sl, int32_t& st) {
  if (Recorded(FrameList::Op::WireCylinder, {b, t, h, double(sl), double(st)})) return;
  int32_t slices = Limited(sl), stacks = Limited(st);
  prims::WireCylinder(b, t, h, slices, stacks);
}
void LumenCore::SolidBox(float w, float h, float d) {
  if (Recorded(FrameList::Op::SolidBox, {w, h, d})) return;
  prims::SolidBox(w, h, d);
}

void LumenCore::CreateOutlineFont(int32_t, int32_t& font, const std::string& face, int32_t, int32_t,
                                  float& depth, int32_t&, int32_t&) {
  // Every view of the program shares its fonts, so the device context only has to name
  // some view; the glyphs are made by whichever context draws them.
  font = font::CreateOutlineFont(face, depth);
}

void LumenCore::DrawText3D(int32_t font, const std::string& text, float x, float y, float z,
                           double size, int32_t colour) {
  if (recording_) return recording_->AddText({double(font), x, y, z, size, double(colour)}, text);
  if (shareGroup_ == 0) return;  // no context yet
  font::DrawText3D(font, shareGroup_, text, x, y, z, size, colour);
}

}  // namespace orvel
