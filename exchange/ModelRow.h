// One row of a point-list model file: a group flag and a point, held as Singles.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace orvel {

// A number of the model file as a Single, the way the drawing takes coordinates; values
// beyond the range of a Single become an infinity of their sign.
inline float ModelSingle(double v) {
  if (v > double(FLT_MAX)) return INFINITY;
  if (v < -double(FLT_MAX)) return -INFINITY;
  return static_cast<float>(v);
}

// A group flag as a Single that keeps what the grouping rule reads from it: 0 stays 0,
// 2 stays 2, and any other value stays other (a value that would round to 0 or 2 becomes
// the nearest Single beside them on its side).
inline float ModelFlag(double v) {
  if (v == 0 || v == 2) return static_cast<float>(v);
  const float s = ModelSingle(v);
  if (s == 0) return std::copysign(FLT_TRUE_MIN, s);
  if (s == 2) return std::nextafter(2.0f, v > 2 ? 3.0f : 1.0f);
  return s;
}

// One point: Values[0] is the group flag, Values[1..3] are x, y, z in scene units. They are
// held as Singles: the drawing sends coordinates as Singles and tells flags apart only as
// 0, 2 or other, so a row keeps all that the drawing reads at half the memory of Doubles.
struct ModelRow {
  float Values[4]{};

  ModelRow() = default;
  // A row from the numbers as read: flag, x, y, z.
  ModelRow(const double (&v)[4])
      : Values{ModelFlag(v[0]), ModelSingle(v[1]), ModelSingle(v[2]), ModelSingle(v[3])} {}

  bool operator==(const ModelRow&) const = default;
};
static_assert(sizeof(ModelRow) == 16, "rows are read as a vertex array of stride 16");

}  // namespace orvel
