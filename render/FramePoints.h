// The points a recorded frame draws, for framing pictures on the scene's own geometry:
// every primitive's, text's and model's vertices with the matrix they are drawn under,
// the grid left out.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "render/FrameList.h"

namespace orvel {

// Where the points are wanted: in the camera's space as the frame sets it up (x right, y
// up, the camera looking down -z), or in the scene's own coordinates (the frame's camera
// and camera tool turn left out).
enum class FrameSpace { kCamera, kScene };

// A batch of `count` points (x, y, z floats each) and the column-major matrix that takes
// them into the wanted space.
using FramePointBatch =
    std::function<void(const std::array<double, 16>& toSpace, const float* xyz, std::size_t count)>;

class FramePoints {
 public:
  // Hands every drawn point of `list` to `visit`, batch by batch. Spheres, cones,
  // cylinders and tori are measured with at most kMeasureSubdivisions subdivisions (their
  // corners lie on the same surfaces); texts are measured as the outline font sets them
  // and kept for the next lists.
  void Visit(const FrameList& list, FrameSpace space, const FramePointBatch& visit);

  static constexpr int32_t kMeasureSubdivisions = 64;

 private:
  using TextKey = std::tuple<int32_t, std::string, float, float, float, double>;
  std::map<TextKey, std::vector<float>> texts_;
};

// The smallest box holding points, each side from low to high; empty until a point is added.
struct PointBox {
  std::array<double, 3> low{}, high{};
  bool any = false;
  void Add(const std::array<double, 3>& p);
};

// Whether `m` flattens what it draws to nothing (a zero scale): such an object shows no
// surface and counts for no bounds.
bool Flattens(const std::array<double, 16>& m);

// The box of every point of `list` in `space`.
PointBox FrameBox(FramePoints& points, const FrameList& list, FrameSpace space);

}  // namespace orvel
