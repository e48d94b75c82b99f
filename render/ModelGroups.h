// Grouping of model rows into triangle strips and fans, done once per loaded model.
#pragma once

#include <cstdint>
#include <vector>

#include "render/Model.h"

namespace orvel {

// The GL primitive modes of the groups (same values as GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN).
inline constexpr unsigned kTriangleStrip = 0x0005;
inline constexpr unsigned kTriangleFan = 0x0006;

struct ModelGroup {
  unsigned Mode = 0;  // kTriangleStrip or kTriangleFan
  float Red = 0, Green = 0, Blue = 0;
  int32_t FirstRow = 0;     // row that started the group
  int32_t FirstVertex = 0;  // index into ModelGroups::Vertices (in vertices, not floats)
  int32_t VertexCount = 0;  // 0 for a fan whose starting row's flag is not 2
};

struct ModelGroups {
  std::vector<ModelGroup> Groups;
  std::vector<float> Vertices;  // x, y, z of every drawn row, group after group
};

// Walks rows 0..count: a flag 0 starts a strip over the following rows with flag 0; any
// other flag starts a fan over the following rows with flag 2 (empty unless the starting
// flag is 2). The row that ends a group is skipped. Strips get the colour (i, 1, 2), fans
// (i, 40, 2), with i the group's first row. Rows past the end of `rows` are never read.
ModelGroups GroupModelRows(const std::vector<ModelRow>& rows, int32_t count);

}  // namespace orvel
