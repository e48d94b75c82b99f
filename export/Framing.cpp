// The camera placed from the recorded frames' points.
#include "export/Framing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "mesh/Matrix4.h"
#include "render/FrameList.h"
#include "render/FramePoints.h"

namespace orvel {
namespace {

// The frames a framing measures: the next one, or those of the turn.
Status RecordFrames(LumenOffscreen& view, const FramingTurn& turn, std::vector<FrameList>& lists) {
  if (!view.MakeCurrent())
    return Status::Fail(
        Fault::Of(FaultKind::kGraphics).Detail("cannot make the OpenGL context current"));
  std::vector<int32_t> poses;
  if (turn.frames > 0 && turn.pose) {
    const int32_t n = std::min(turn.frames, kMaxMeasuredTurnFrames);
    for (int32_t j = 0; j < n; ++j) poses.push_back(int32_t(int64_t(j) * turn.frames / n));
  }
  if (poses.empty()) {
    lists.emplace_back();
    view.RecordNextFrame(lists.back());
    return Status::Ok();
  }
  for (int32_t k : poses) {
    turn.pose(k);
    lists.emplace_back();
    view.RecordNextFrame(lists.back());
  }
  turn.pose(0);
  return Status::Ok();
}

// Every finite point of the lists in the camera's space, handed to `use`.
template <class Use>
void EachPoint(FramePoints& points, const std::vector<FrameList>& lists, Use&& use) {
  for (const FrameList& list : lists)
    points.Visit(list, FrameSpace::kCamera,
                 [&](const std::array<double, 16>& m, const float* xyz, size_t count) {
                   if (Flattens(m)) return;
                   for (size_t i = 0; i < count; ++i, xyz += 3) {
                     const auto p = matrix4::Apply(m, xyz[0], xyz[1], xyz[2]);
                     if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) use(p);
                   }
                 });
}

// Zoom and shift that put the range x0..x1, y0..y1 (the projection's -1..1 units) in the
// middle of the picture, filling `fill` of it on the tighter way.
void Frame(LumenCore::PictureFrame& f, double x0, double x1, double y0, double y1, double fill) {
  const double extent = std::max((x1 - x0) / 2, (y1 - y0) / 2);
  const double zoom = extent > 0 ? fill / extent : 1;
  f.zoom = {zoom, zoom};
  f.shift = {-zoom * (x0 + x1) / 2, -zoom * (y0 + y1) / 2};
}

}  // namespace

Status FitPicture(LumenOffscreen& view, int32_t width, int32_t height, const FramingTurn& turn,
                  double margin) {
  if (width < 1 || height < 1)
    return Status::Fail(Fault::Of(FaultKind::kPictureNotPositive)
                            .Field(std::to_string(width) + "x" + std::to_string(height)));
  const LumenCore::PictureFrame before = view.GetPictureFrame();
  view.SetPictureFrame({});
  std::vector<FrameList> lists;
  if (Status st = RecordFrames(view, turn, lists); !st) {
    view.SetPictureFrame(before);
    return st;
  }
  FramePoints points;
  PointBox box;
  EachPoint(points, lists, [&](const std::array<double, 3>& p) { box.Add(p); });
  if (!box.any) {
    view.SetPictureFrame(before);
    return Status::Fail(Fault::Of(FaultKind::kNothingToFrame));
  }

  const std::array<double, 3> c{(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2,
                                (box.low[2] + box.high[2]) / 2};
  const double sx = box.high[0] - box.low[0], sy = box.high[1] - box.low[1],
               sz = box.high[2] - box.low[2];
  // The scene's own size sets every distance, so tiny and huge scenes frame alike; a lone
  // point still gets a depth range around it.
  double size = std::max({sx, sy, sz});
  if (!(size > 0)) size = std::max({std::fabs(c[0]), std::fabs(c[1]), std::fabs(c[2]), 1.0}) * 1e-6;
  const double aspect = double(width) / height;
  const double fill = 1 - 2 * margin;
  const LumenCore::CameraState& cam = view.CameraSettings();

  LumenCore::PictureFrame f;
  if (view.Perspective()) {
    const double fov = std::clamp(cam.fieldOfView, 0.1, 179.0) * std::numbers::pi / 180;
    const double tanV = std::tan(fov / 2), tanH = tanV * aspect;
    const double half = std::min(fov / 2, std::atan(tanH));
    // Back from the box's centre until the box's sphere fits the view: every point then
    // lies in front of the camera, and each is projected exactly from there.
    const double r = std::max(std::hypot(sx, sy, sz) / 2, size / 2);
    const double d = r / std::sin(half);
    const double eyeZ = c[2] + d;
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    double nearest = x0, farthest = 0;
    EachPoint(points, lists, [&](const std::array<double, 3>& p) {
      const double depth = eyeZ - p[2];
      const double u = (p[0] - c[0]) / (depth * tanH), v = (p[1] - c[1]) / (depth * tanV);
      x0 = std::min(x0, u), x1 = std::max(x1, u), y0 = std::min(y0, v), y1 = std::max(y1, v);
      nearest = std::min(nearest, depth), farthest = std::max(farthest, depth);
    });
    f.cameraMove = {c[0], c[1], eyeZ};
    f.nearPlane = nearest * 0.5;
    f.farPlane = farthest * 1.5 + size * 0.01;
    Frame(f, x0, x1, y0, y1, fill);
  } else {
    // The ortho rectangle as the camera widens it to the picture's shape.
    const auto& e = cam.ortho;
    const double ox = (e[0] + e[1]) / 2, oy = (e[2] + e[3]) / 2;
    double hw = std::fabs(e[1] - e[0]) / 2, hh = std::fabs(e[3] - e[2]) / 2;
    if (!(hw > 0) && !(hh > 0)) hw = hh = 1;
    if (!(hh > 0) || hw / hh > aspect)
      hh = hw / aspect;
    else
      hw = hh * aspect;
    // In front of the scene by half its size, nothing cut by the depth range.
    const double pad = size * 0.5;
    f.cameraMove = {0, 0, box.high[2] + pad};
    f.nearPlane = pad * 0.5;
    f.farPlane = sz + pad * 2;
    Frame(f, (box.low[0] - ox) / hw, (box.high[0] - ox) / hw, (box.low[1] - oy) / hh,
          (box.high[1] - oy) / hh, fill);
  }
  view.SetPictureFrame(f);
  return Status::Ok();
}

Result<std::array<double, 3>> SceneCentre(LumenOffscreen& view) {
  using Out = Result<std::array<double, 3>>;
  if (!view.MakeCurrent())
    return Out::Fail(
        Fault::Of(FaultKind::kGraphics).Detail("cannot make the OpenGL context current"));
  FrameList list;
  view.RecordNextFrame(list);
  FramePoints points;
  const PointBox box = FrameBox(points, list, FrameSpace::kScene);
  if (!box.any) return Out::Fail(Fault::Of(FaultKind::kNothingToFrame));
  return std::array<double, 3>{(box.low[0] + box.high[0]) / 2, (box.low[1] + box.high[1]) / 2,
                               (box.low[2] + box.high[2]) / 2};
}

}  // namespace orvel
