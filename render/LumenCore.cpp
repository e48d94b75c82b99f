// The GL-side state and behaviour shared by the on-screen and the offscreen view.
#include "render/LumenCore.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <numbers>

#include "render/OutlineFont.h"
#include "render/Primitives.h"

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

Mat Multiply(const Mat& a, const Mat& b) {
  Mat r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row)
      for (int k = 0; k < 4; ++k) r[c * 4 + row] += a[k * 4 + row] * b[c * 4 + k];
  return r;
}

Mat Rotation(const Vec& axisIn, double degrees) {
  Vec a = Normalized(axisIn);
  double t = degrees * std::numbers::pi / 180, c = std::cos(t), s = std::sin(t), C = 1 - c;
  double x = a[0], y = a[1], z = a[2];
  // clang-format off
  return {x * x * C + c,     y * x * C + z * s, z * x * C - y * s, 0,
          x * y * C - z * s, y * y * C + c,     z * y * C + x * s, 0,
          x * z * C + y * s, y * z * C - x * s, z * z * C + c,     0,
          0,                 0,                 0,                 1};
  // clang-format on
}

// Direction from the origin to the eye, and the up direction, of each preset view.
struct Preset {
  Vec toEye, up;
};
bool PresetOf(int32_t mode, Preset& p) {
  switch (mode) {
    case 2: p = {{0, 1, 0}, {0, 0, -1}}; return true;  // top
    case 3: p = {{0, 0, 1}, {0, 1, 0}}; return true;   // front
    case 4: p = {{0, -1, 0}, {0, 0, 1}}; return true;  // bottom
    case 5: p = {{-1, 0, 0}, {0, 1, 0}}; return true;  // left
    case 6: p = {{0, 0, -1}, {0, 1, 0}}; return true;  // back
    case 7: p = {{1, 0, 0}, {0, 1, 0}}; return true;   // right
    default: return false;
  }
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

void LumenCore::SetMeasuringBox(const std::optional<std::array<double, 6>>& box) {
  measureBox_ = box;
  measuring_ = box.has_value();
}

void LumenCore::SetClearAlpha(float a) {
  clearAlpha_ = a;
  clearAlphaPending_ = true;
}

void LumenCore::ApplyClearColour() {
  glClearColor((backColor_ & 0xFF) / 255.0f, ((backColor_ >> 8) & 0xFF) / 255.0f,
               ((backColor_ >> 16) & 0xFF) / 255.0f, clearAlpha_);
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
  glMatrixMode(GL_MODELVIEW);
  glTranslated(target[0], target[1], target[2]);
  glMultMatrixd(tool_.turn.data());
  glTranslated(-target[0], -target[1], -target[2]);
}

void LumenCore::SetUpCamera() {
  const auto& s = camera_.s;
  const PictureFrame& pf = pictureFrame_;
  const double aspect = pf.aspect > 0 ? pf.aspect : height_ > 0 ? double(width_) / height_ : 1.0;
  double nearP = s.nearPlane > 0 ? s.nearPlane : 0.01;
  double farP = s.farPlane > nearP ? s.farPlane : nearP + 100;
  if (pf.nearPlane > 0 && pf.farPlane > pf.nearPlane) nearP = pf.nearPlane, farP = pf.farPlane;

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (measuring_) {
    const auto& m = *measureBox_;
    glOrtho(m[0], m[1], m[2], m[3], m[4], m[5]);
  } else if (pf.zoom[0] != 1 || pf.zoom[1] != 1 || pf.shift[0] != 0 || pf.shift[1] != 0) {
    glTranslated(pf.shift[0], pf.shift[1], 0);
    glScaled(pf.zoom[0], pf.zoom[1], 1);
  }
  if (measuring_) {
    // The measuring box above stands in for the projection.
  } else if (perspective_) {
    double fov = std::clamp(s.fieldOfView, 0.1, 179.0);
    gluPerspective(fov, aspect, nearP, farP);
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
    glOrtho(cx - hw, cx + hw, cy - hh, cy + hh, nearP, farP);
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

  Mat look = {side[0], u[0], -f[0], 0, side[1], u[1], -f[1], 0,
              side[2], u[2], -f[2], 0, 0,       0,    0,     1};
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  if (!measuring_) glTranslated(-pf.cameraMove[0], -pf.cameraMove[1], -pf.cameraMove[2]);
  glTranslated(-s.panX, -s.panY, 0);  // pan moves the camera across its view
  glMultMatrixd(look.data());
  glTranslated(-eye[0], -eye[1], -eye[2]);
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
    live.erase(shareGroup_);
  }
  shareGroup_ = 0;
}

void LumenCore::RenderFrame(int width, int height) {
  SetSize(width, height);
  inFrame_ = true;
  if (started_ && !initDone_) {
    initDone_ = true;
    if (events_) {
      events_->Init();
      events_->InitGL();
    }
  }
  if (backColorPending_) ApplyClearColour();
  if (clearAlphaPending_) {
    // Only the alpha changes: the colour stays as the renderer or BackColor set it.
    GLfloat c[4] = {0, 0, 0, 0};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, c);
    glClearColor(c[0], c[1], c[2], clearAlpha_);
    clearAlphaPending_ = false;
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
  SetUpCamera();
  frameWidth_ = width, frameHeight_ = height;
  glGetDoublev(GL_PROJECTION_MATRIX, frameProjection_.data());
  glGetDoublev(GL_MODELVIEW_MATRIX, frameModelView_.data());

  glLightfv(GL_LIGHT0, GL_POSITION, light_.position.data());
  if (light_.enabled) {
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
  } else {
    glDisable(GL_LIGHTING);
  }

  if (started_ && events_) events_->Draw();
  glFlush();
  inFrame_ = false;
}

void LumenCore::DrawGrid() {
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_COLOR_BUFFER_BIT |
               GL_DEPTH_BUFFER_BIT | GL_HINT_BIT);
  glDisable(GL_LIGHTING);
  // The grid's colours must not reach the material of what is drawn next.
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_TEXTURE_2D);
  glDepthFunc(GL_LEQUAL);
  if (smoothLines_) {
    glEnable(GL_LINE_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  // The plane's two axes: 0 x, 1 y, 2 z.
  int a = 0, b = 2;
  if (viewPlane_ == 2) a = 0, b = 1;
  if (viewPlane_ == 4) a = 1, b = 2;
  const double step = gridStep_ > 0 ? gridStep_ : 1;
  const double ea = gridExtent_[a], eb = gridExtent_[b];
  const int na = int(std::min(ea / step, 1000.0)), nb = int(std::min(eb / step, 1000.0));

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

  if (showAxes_) {
    glLineWidth(2);
    glBegin(GL_LINES);
    const float colours[3][3] = {{1, 0.2f, 0.2f}, {0.2f, 1, 0.2f}, {0.3f, 0.4f, 1}};
    for (int axis = 0; axis < 3; ++axis) {
      double q[3] = {0, 0, 0};
      glColor3fv(colours[axis]);
      q[axis] = -gridExtent_[axis];
      glVertex3dv(q);
      q[axis] = gridExtent_[axis];
      glVertex3dv(q);
    }
    glEnd();
  }
  glPopAttrib();
}

void LumenCore::SolidSphere(double r, int32_t sl, int32_t st) {
  prims::SolidSphere(r, Limited(sl), Limited(st));
}
void LumenCore::WireSphere(double r, int32_t sl, int32_t st) {
  prims::WireSphere(r, Limited(sl), Limited(st));
}
void LumenCore::SolidCone(double b, double h, int32_t sl, int32_t st) {
  prims::SolidCone(b, h, Limited(sl), Limited(st));
}
void LumenCore::WireCone(double b, double h, int32_t sl, int32_t st) {
  prims::WireCone(b, h, Limited(sl), Limited(st));
}
void LumenCore::SolidCube(double e) { prims::SolidCube(e); }
void LumenCore::WireCube(double e) { prims::WireCube(e); }
void LumenCore::SolidTorus(double i, double o, int32_t s, int32_t r) {
  prims::SolidTorus(i, o, Limited(s), Limited(r));
}
void LumenCore::WireTorus(double i, double o, int32_t s, int32_t r) {
  prims::WireTorus(i, o, Limited(s), Limited(r));
}
void LumenCore::SolidIcosahedron(float s) { prims::SolidIcosahedron(s); }
void LumenCore::WireIcosahedron(float s) { prims::WireIcosahedron(s); }
void LumenCore::SolidTetrahedron(float s) { prims::SolidTetrahedron(s); }
void LumenCore::WireTetrahedron(float s) { prims::WireTetrahedron(s); }
void LumenCore::SolidCylinder(float b, float t, float h, int32_t& sl, int32_t& st) {
  int32_t slices = Limited(sl), stacks = Limited(st);
  prims::SolidCylinder(b, t, h, slices, stacks);
}
void LumenCore::WireCylinder(float b, float t, float h, int32_t& sl, int32_t& st) {
  int32_t slices = Limited(sl), stacks = Limited(st);
  prims::WireCylinder(b, t, h, slices, stacks);
}
void LumenCore::SolidBox(float w, float h, float d) { prims::SolidBox(w, h, d); }

void LumenCore::CreateOutlineFont(int32_t, int32_t& font, const std::string& face, int32_t, int32_t,
                                  float& depth, int32_t&, int32_t&) {
  // Every view of the program shares its fonts, so the device context only has to name
  // some view; the glyphs are made by whichever context draws them.
  font = font::CreateOutlineFont(face, depth);
}

void LumenCore::DrawText3D(int32_t font, const std::string& text, float x, float y, float z,
                           double size, int32_t colour) {
  if (shareGroup_ == 0) return;  // no context yet
  font::DrawText3D(font, shareGroup_, text, x, y, z, size, colour);
}

}  // namespace orvel
