// Supersampled, tiled and framed pictures of an offscreen view.
#include "export/Picture.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>

namespace orvel {

Result<RgbaImage> DrawPicture(LumenOffscreen& view, const PictureOptions& o) {
  using Out = Result<RgbaImage>;
  if (Status st = CheckPictureSize(o.width, o.height, o.supersample); !st)
    return Out::Fail(st.error());
  auto limit = view.MaxFramebufferSide();
  if (!limit) return Out::Fail(limit.error());
  int32_t maxSide = o.maxTileSide > 0 ? o.maxTileSide : limit.value();
  if (o.supersample > 1 && o.maxTileSide <= 0) maxSide = std::min(maxSide, kMaxTileSide);
  maxSide = std::min(maxSide, limit.value());
  const TilePlan plan = PlanTiles(o.width, o.height, o.supersample, maxSide);
  if (plan.tiles.empty())
    return Out::Fail("OpenGL cannot draw a framebuffer of " + std::to_string(o.supersample) +
                     " pixels on a side");

  RgbaImage picture;
  picture.width = o.width, picture.height = o.height;
  picture.rgba.assign(size_t(o.width) * size_t(o.height) * 4, 0);

  const LumenCore::PictureFrame framed = view.GetPictureFrame();
  const double fullW = double(o.width) * o.supersample, fullH = double(o.height) * o.supersample;
  if (Status st = view.SetSize(plan.tileWidth, plan.tileHeight); !st) return Out::Fail(st.error());
  if (o.transparent) view.SetClearAlpha(0);

  Status failed = Status::Ok();
  for (const PictureTile& t : plan.tiles) {
    LumenCore::PictureFrame f = framed;
    if (plan.tiles.size() > 1) {
      // The tile's part of the picture, -1..1 across the whole, stretched over the frame.
      const double x0 = 2 * t.x / fullW - 1, x1 = 2 * (t.x + plan.tileWidth) / fullW - 1;
      const double y0 = 2 * t.y / fullH - 1, y1 = 2 * (t.y + plan.tileHeight) / fullH - 1;
      const double ax = 2 / (x1 - x0), ay = 2 / (y1 - y0);
      const double bx = -(x0 + x1) / 2 * ax, by = -(y0 + y1) / 2 * ay;
      f.zoom = {ax * framed.zoom[0], ay * framed.zoom[1]};
      f.shift = {ax * framed.shift[0] + bx, ay * framed.shift[1] + by};
      f.aspect = fullW / fullH;
    }
    view.SetPictureFrame(f);
    failed = view.DrawFrame();
    if (!failed) break;
    auto pixels = view.ReadFrameRGBA();
    if (!pixels) {
      failed = Status::Fail(pixels.error());
      break;
    }
    FilterTile(pixels.value(), plan.tileWidth, plan.tileHeight, t, o.supersample, o.transparent,
               picture);
  }
  view.SetPictureFrame(framed);
  if (!failed) return Out::Fail(failed.error());
  return picture;
}

namespace {

// How far around the camera the scene is looked for: the renderers' depth range is 100.
constexpr double kReach = 512;
// The side of the framebuffer the scene is looked for in.
constexpr int32_t kMeasureSide = 512;

// The pixels where something was drawn (depth other than `empty`), and their depths.
struct DrawnPixels {
  bool any = false;
  int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;  // inclusive, bottom row 0
  float nearest = 1, farthest = 0;
};

DrawnPixels FindDrawn(const std::vector<float>& depth, int32_t w, int32_t h, float empty) {
  DrawnPixels d;
  d.x0 = w, d.y0 = h, d.x1 = -1, d.y1 = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const float v = depth[size_t(y) * w + x];
      if (v == empty) continue;
      d.any = true;
      d.x0 = std::min(d.x0, x), d.x1 = std::max(d.x1, x);
      d.y0 = std::min(d.y0, y), d.y1 = std::max(d.y1, y);
      d.nearest = std::min(d.nearest, v), d.farthest = std::max(d.farthest, v);
    }
  return d;
}

// The box around the camera where the scene lies: x, y and z ranges in its own space.
struct EyeBox {
  bool any = false;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0, z0 = 0, z1 = 0;
};

// Draws the frame through the measuring box (x0, x1, y0, y1 across, z from -kReach to
// kReach); `farthest` keeps the farthest depth of each pixel in place of the nearest.
Result<DrawnPixels> MeasurePass(LumenOffscreen& view, const std::array<double, 4>& xy,
                                bool farthest) {
  view.SetMeasuringBox(std::array<double, 6>{xy[0], xy[1], xy[2], xy[3], -kReach, kReach});
  if (!view.MakeCurrent())
    return Result<DrawnPixels>::Fail("cannot make the OpenGL context current");
  glClearDepth(farthest ? 0.0 : 1.0);
  glDepthFunc(farthest ? GL_GREATER : GL_LESS);
  Status drawn = view.DrawFrame();
  glClearDepth(1.0);
  glDepthFunc(GL_LESS);
  view.SetMeasuringBox(std::nullopt);
  if (!drawn) return Result<DrawnPixels>::Fail(drawn.error());
  auto depth = view.ReadDepth();
  if (!depth) return Result<DrawnPixels>::Fail(depth.error());
  return FindDrawn(depth.value(), view.ViewWidth(), view.ViewHeight(), farthest ? 0.0f : 1.0f);
}

Result<EyeBox> MeasureScene(LumenOffscreen& view) {
  using Out = Result<EyeBox>;
  if (Status st = view.SetSize(kMeasureSide, kMeasureSide); !st) return Out::Fail(st.error());
  std::array<double, 4> xy{-kReach, kReach, -kReach, kReach};
  EyeBox box;
  // A coarse look all around, then a closer one at the part where the scene lies (a
  // pixel more on each side).
  auto coarse = MeasurePass(view, xy, false);
  if (!coarse) return Out::Fail(coarse.error());
  if (!coarse.value().any) return box;
  double cx = (xy[1] - xy[0]) / kMeasureSide, cy = (xy[3] - xy[2]) / kMeasureSide;
  xy = {xy[0] + (coarse.value().x0 - 1) * cx, xy[0] + (coarse.value().x1 + 2) * cx,
        xy[2] + (coarse.value().y0 - 1) * cy, xy[2] + (coarse.value().y1 + 2) * cy};
  auto close = MeasurePass(view, xy, false);
  if (!close) return Out::Fail(close.error());
  const DrawnPixels near = close.value();
  if (!near.any) return box;
  auto far = MeasurePass(view, xy, true);
  if (!far) return Out::Fail(far.error());
  cx = (xy[1] - xy[0]) / kMeasureSide, cy = (xy[3] - xy[2]) / kMeasureSide;
  box.any = true;
  box.x0 = xy[0] + near.x0 * cx, box.x1 = xy[0] + (near.x1 + 1) * cx;
  box.y0 = xy[2] + near.y0 * cy, box.y1 = xy[2] + (near.y1 + 1) * cy;
  // Window depth d of the box's -kReach..kReach is eye z = kReach * (1 - 2d).
  box.z1 = kReach * (1 - 2.0 * near.nearest);
  box.z0 = kReach * (1 - 2.0 * (far.value().any ? far.value().farthest : near.nearest));
  if (box.z0 > box.z1) std::swap(box.z0, box.z1);
  return box;
}

// Zoom and shift that put the range x0..x1, y0..y1 (the projection's -1..1 units) in the
// middle of the picture, its longer way filling `fill` of it.
void Frame(LumenCore::PictureFrame& f, double x0, double x1, double y0, double y1, double fill) {
  const double extent = std::max((x1 - x0) / 2, (y1 - y0) / 2);
  const double zoom = extent > 1e-9 ? fill / extent : 1;
  f.zoom = {zoom, zoom};
  f.shift = {-zoom * (x0 + x1) / 2, -zoom * (y0 + y1) / 2};
}

}  // namespace

Status FitPicture(LumenOffscreen& view, int32_t width, int32_t height, double margin) {
  if (width < 1 || height < 1) return Status::Fail("the picture has no size");
  view.SetPictureFrame({});
  auto measured = MeasureScene(view);
  if (!measured) return Status::Fail(measured.error());
  const EyeBox& b = measured.value();
  if (!b.any) return Status::Ok();

  const std::array<double, 3> c{(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2, (b.z0 + b.z1) / 2};
  const double r = std::max(1e-6, std::hypot(b.x1 - b.x0, b.y1 - b.y0, b.z1 - b.z0) / 2);
  const double aspect = double(width) / height;
  const double fill = 1 - 2 * margin;

  LumenCore::PictureFrame f;
  // A point's place in the projection's -1..1 units once the camera has moved.
  std::function<std::array<double, 2>(double, double, double)> project;
  const LumenCore::CameraState& cam = view.CameraSettings();
  if (view.Perspective()) {
    const double fov = std::clamp(cam.fieldOfView, 0.1, 179.0) * std::numbers::pi / 180;
    const double tanV = std::tan(fov / 2), tanH = tanV * aspect;
    const double half = std::min(fov / 2, std::atan(tanH));
    // Far enough back along the line of sight that the scene's sphere fits the view.
    const double d = r / std::sin(half);
    f.cameraMove = {c[0], c[1], c[2] + d};
    f.nearPlane = std::max((d - r) * 0.5, 1e-4);
    f.farPlane = (d + r) * 1.5 + 1;
    project = [=](double x, double y, double z) -> std::array<double, 2> {
      const double depth = (c[2] + d) - z;
      return {(x - c[0]) / (depth * tanH), (y - c[1]) / (depth * tanV)};
    };
  } else {
    // The ortho rectangle as the camera widens it to the picture's shape.
    const auto& e = cam.ortho;
    const double cx = (e[0] + e[1]) / 2, cy = (e[2] + e[3]) / 2;
    double hw = std::fabs(e[1] - e[0]) / 2, hh = std::fabs(e[3] - e[2]) / 2;
    if (!(hw > 0) && !(hh > 0)) hw = hh = 1;
    if (!(hh > 0) || hw / hh > aspect)
      hh = hw / aspect;
    else
      hw = hh * aspect;
    // In front of the camera by the scene's depth, nothing cut by the depth range.
    f.cameraMove = {0, 0, b.z1 + 1};
    f.nearPlane = 0.5;
    f.farPlane = (b.z1 - b.z0) + 1.5;
    project = [=](double x, double y, double) -> std::array<double, 2> {
      return {(x - cx) / hw, (y - cy) / hh};
    };
  }
  // The box's corners frame the scene from outside; the drawn picture then frames it
  // exactly.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (double x : {b.x0, b.x1})
    for (double y : {b.y0, b.y1})
      for (double z : {b.z0, b.z1}) {
        const auto q = project(x, y, z);
        x0 = std::min(x0, q[0]), x1 = std::max(x1, q[0]);
        y0 = std::min(y0, q[1]), y1 = std::max(y1, q[1]);
      }
  Frame(f, x0, x1, y0, y1, fill);

  const int32_t w = width >= height ? kMeasureSide : std::max(1, kMeasureSide * width / height);
  const int32_t h = width >= height ? std::max(1, kMeasureSide * height / width) : kMeasureSide;
  if (Status st = view.SetSize(w, h); !st) return st;
  for (int pass = 0; pass < 2; ++pass) {
    view.SetPictureFrame(f);
    if (Status st = view.DrawFrame(); !st) return st;
    auto depth = view.ReadDepth();
    if (!depth) return Status::Fail(depth.error());
    const DrawnPixels seen = FindDrawn(depth.value(), w, h, 1.0f);
    if (!seen.any) break;
    // Back from the framed picture's units to the camera's own projection.
    auto unframe = [&](double v, int axis) { return (v - f.shift[axis]) / f.zoom[axis]; };
    Frame(f, unframe(2.0 * seen.x0 / w - 1, 0), unframe(2.0 * (seen.x1 + 1) / w - 1, 0),
          unframe(2.0 * seen.y0 / h - 1, 1), unframe(2.0 * (seen.y1 + 1) / h - 1, 1), fill);
  }
  view.SetPictureFrame(f);
  return Status::Ok();
}

}  // namespace orvel
