// The work of one frame's divided solids (spheres, cones, cylinders, tori), and the fewer
// subdivisions that keep it within a budget. Pure arithmetic, no GL.
#pragma once

#include <cstdint>
#include <vector>

namespace orvel::geometry {

// A divided solid as the scene asks for it: its subdivisions around and along.
struct Divided {
  int32_t around = 0, along = 0;
};

// The triangles (or segments) a divided solid costs drawn with at most `limit`
// subdivisions each way (0: no limit beyond kMaxSubdivisions).
int64_t DividedCost(Divided solid, int32_t limit);

// 0 when the solids fit within `budget` as they are (drawn with at most `limit`); else the
// largest limit, at least 3, at which they fit (3 when none does): the same shapes with
// fewer subdivisions.
int32_t FrameSubdivisionLimit(const std::vector<Divided>& solids, int64_t budget, int32_t limit);

}  // namespace orvel::geometry
