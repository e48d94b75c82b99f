// A model's groups and a mesh model as runs of coloured vertices, the way a draw without
// buffers sends them: each run's colour, then its vertices as one GL primitive.
#pragma once

#include <cstdint>
#include <vector>

#include "exchange/Mesh.h"
#include "render/ModelGroups.h"

namespace orvel {

// Hands each group to `colour(r, g, b)` and then `vertices(mode, xyz, count)` (xyz null
// when the group has none), and the trailing colour, if any, to `colour` at the end.
template <class Colour, class Vertices>
void SendGroupRuns(const ModelGroups& groups, Colour&& colour, Vertices&& vertices) {
  std::vector<float> xyz;
  for (const ModelGroup& g : groups.Groups) {
    colour(g.Red, g.Green, g.Blue);
    xyz.clear();
    AppendGroupVertices(groups, g, xyz);
    vertices(g.Mode, xyz.empty() ? nullptr : xyz.data(), g.VertexCount);
  }
  if (const auto& c = groups.TrailingColour) colour((*c)[0], (*c)[1], (*c)[2]);
}

// Hands each object of `mesh` to `colour` (its own, black where it has none) and then its
// triangles to `vertices(kTriangles, xyz, count)`.
template <class Colour, class Vertices>
void SendMeshRuns(const exchange::MeshScene& mesh, Colour&& colour, Vertices&& vertices) {
  std::vector<float> xyz;
  for (const exchange::MeshObject& o : mesh.objects) {
    const exchange::Rgb8 c = o.hasColour ? o.colour : exchange::Rgb8{};
    colour(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
    xyz.clear();
    for (uint32_t i : o.indices)
      if (i < o.positions.size())
        xyz.insert(xyz.end(), o.positions[i].begin(), o.positions[i].end());
    vertices(kTriangles, xyz.empty() ? nullptr : xyz.data(), int32_t(xyz.size() / 3));
  }
}

}  // namespace orvel
