// Grouping of model rows into triangle strips and fans, done once per loaded model.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "render/Model.h"

namespace orvel {

// The GL primitive modes of the groups (same values as GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN),
// and of separate triangles (GL_TRIANGLES).
inline constexpr unsigned kTriangles = 0x0004;
inline constexpr unsigned kTriangleStrip = 0x0005;
inline constexpr unsigned kTriangleFan = 0x0006;

// A group's vertices are the rows FirstRow .. FirstRow + VertexCount - 1: a strip or a fan
// runs over consecutive rows.
struct ModelGroup {
  unsigned Mode = 0;  // kTriangleStrip or kTriangleFan
  float Red = 0, Green = 0, Blue = 0;
  int32_t FirstRow = 0;     // row that started the group
  int32_t VertexCount = 0;  // 0 for a fan whose starting row's flag is not 2
};

struct ModelGroups {
  const ModelRow* Rows = nullptr;  // the rows grouped; they must outlive the groups
  std::vector<ModelGroup> Groups;  // the groups with at least one vertex
  int32_t LastRow = -1;            // the last row any group draws, -1 if none
  // A fan without vertices draws nothing and is not kept; when one comes after the last
  // kept group, its colour is the colour the drawing leaves current, as drawing it would.
  std::optional<std::array<float, 3>> TrailingColour;
};

// Walks rows 0..count: a flag 0 starts a strip over the following rows with flag 0; any
// other flag starts a fan over the following rows with flag 2 (empty unless the starting
// flag is 2). The row that ends a group is skipped. Strips get the colour (i, 1, 2), fans
// (i, 40, 2), with i the group's first row. Empty fans are left out (see TrailingColour).
// Rows past the end of `rows` are never read.
ModelGroups GroupModelRows(const std::vector<ModelRow>& rows, int32_t count);

// x, y, z of a group's vertices in drawing order, appended to `out`.
void AppendGroupVertices(const ModelGroups& groups, const ModelGroup& g, std::vector<float>& out);

// x, y, z of every drawn vertex, group after group.
std::vector<float> GroupedVertices(const ModelGroups& groups);

// A run of consecutive groups drawn as separate triangles in one indexed draw, with the
// indices counted from BaseRow so that a short index type reaches every row of the run.
// Groups of fewer than three points make no triangle and belong to no batch.
struct TriangleBatch {
  std::size_t FirstGroup = 0, GroupCount = 0;  // into ModelGroups::Groups
  int32_t BaseRow = 0, LastRow = 0;            // the rows the run's triangles use
  std::size_t IndexCount = 0;                  // three per triangle
};

// Splits the groups into batches whose rows span at most `span` rows (LastRow - BaseRow <
// span); a group that alone spans more gets a batch of its own.
std::vector<TriangleBatch> BatchTriangles(const ModelGroups& groups, int64_t span);

// A batch's triangles, three indices from BaseRow each, in the groups' order and with the
// corners in the order GL takes them from strips and fans (every other triangle of a
// strip turned so that all keep the strip's facing). `out` receives IndexCount indices.
template <class Index>
void BatchIndices(const ModelGroups& groups, const TriangleBatch& batch, Index* out) {
  for (std::size_t n = 0; n < batch.GroupCount; ++n) {
    const ModelGroup& g = groups.Groups[batch.FirstGroup + n];
    const Index first = Index(g.FirstRow - batch.BaseRow);
    for (int32_t k = 0; k + 2 < g.VertexCount; ++k) {
      const Index v = Index(first + k);
      if (g.Mode == kTriangleFan) {
        *out++ = first, *out++ = Index(v + 1), *out++ = Index(v + 2);
      } else if (k % 2 == 0) {
        *out++ = v, *out++ = Index(v + 1), *out++ = Index(v + 2);
      } else {
        *out++ = Index(v + 1), *out++ = v, *out++ = Index(v + 2);
      }
    }
  }
}

}  // namespace orvel
