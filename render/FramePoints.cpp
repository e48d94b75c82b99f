// A recorded frame walked with a matrix stack, as GL would transform it.
#include "render/FramePoints.h"

#include <algorithm>
#include <cmath>

#include "mesh/Geometry.h"
#include "mesh/Matrix4.h"
#include "render/LumenCore.h"
#include "render/OutlineFont.h"

namespace orvel {
namespace {

using matrix4::Matrix;
using matrix4::Multiply;

// Clamps a subdivision count into 0 to 64: 200 becomes 64, 12 stays 12, and a negative count
// becomes 0.
int32_t Measured(int32_t n) { return std::clamp(n, 0, FramePoints::kMeasureSubdivisions); }

}  // namespace

void PointBox::Add(const std::array<double, 3>& p) {
  // The first point sets both corners; otherwise the zeros they start with would pull the origin
  // into the box.
  if (!any) {
    low = high = p;
    any = true;
    return;
  }
  for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
}

void FramePoints::Visit(const FrameList& list, FrameSpace space, const FramePointBatch& visit) {
  std::vector<Matrix> stack{matrix4::kIdentity};
  auto mesh = [&](const geometry::Mesh& m) {
    if (!m.positions.empty()) visit(stack.back(), m.positions.front().data(), m.positions.size());
  };
  std::vector<float> xyz;
  list.Visit([&](const auto& c) {
    using T = std::decay_t<decltype(c)>;
    // This reference points into the vector, so it must not be used once a branch has pushed,
    // popped or reassigned the stack.
    Matrix& top = stack.back();
    if constexpr (std::is_same_v<T, draw::FrameStart>) {
      stack.assign(1, space == FrameSpace::kCamera ? FrameStartModelView(c.numbers.data())
                                                   : matrix4::kIdentity);
    } else if constexpr (std::is_same_v<T, draw::ToolTurn>) {
      if (space == FrameSpace::kCamera) {
        const double* n = c.numbers.data();
        Matrix turn;
        // Numbers 0 to 2 are the pivot, 3 to 18 the sixteen matrix elements.
        std::copy(n + 3, n + 19, turn.begin());
        // Each product goes on the right, so the last one acts on a point first: the pivot moves
        // to the origin, the turn applies, and the pivot moves back. A pivot of (1, 0, 0) thus
        // stays put under a pure rotation.
        top = Multiply(top, matrix4::Translation(n[0], n[1], n[2]));
        top = Multiply(top, turn);
        top = Multiply(top, matrix4::Translation(-n[0], -n[1], -n[2]));
      }
    } else if constexpr (std::is_same_v<T, draw::PushMatrix>) {
      stack.push_back(top);
    } else if constexpr (std::is_same_v<T, draw::PopMatrix>) {
      // The bottom matrix stays even on an unmatched pop, since `stack.back()` needs an element.
      if (stack.size() > 1) stack.pop_back();
    } else if constexpr (std::is_same_v<T, draw::Rotatef>) {
      top = Multiply(top, matrix4::Rotation(c.angle, c.x, c.y, c.z));
    } else if constexpr (std::is_same_v<T, draw::Scalef>) {
      top = Multiply(top, matrix4::Scaling(c.x, c.y, c.z));
    } else if constexpr (std::is_same_v<T, draw::Translated>) {
      top = Multiply(top, matrix4::Translation(c.x, c.y, c.z));
    } else if constexpr (std::is_same_v<T, draw::DrawModelGroups>) {
      // Leaves only this call's lambda; the walk goes on with the next call.
      if (!c.groups) return;
      xyz = GroupedVertices(*c.groups);
      visit(top, xyz.data(), xyz.size() / 3);
    } else if constexpr (std::is_same_v<T, draw::DrawMesh>) {
      if (!c.mesh) return;
      for (const exchange::MeshObject& o : c.mesh->objects)
        if (!o.indices.empty() && !o.positions.empty())
          visit(top, o.positions.front().data(), o.positions.size());
    } else if constexpr (kIsPrimitive<T>) {
      T measured = c;
      if constexpr (kIsDivided<T>) {
        // The clamps reach `measured` only if these names bind to references into it.
        auto [a, b] = measured.Divisions();
        a = Measured(a), b = Measured(b);
      }
      mesh(measured.Solid());
    } else if constexpr (std::is_same_v<T, draw::DrawText3D>) {
      // The key holds every argument given to TextMesh, so changing any one makes a new entry.
      const TextKey key{c.font, c.text, c.x, c.y, c.z, c.size};
      auto it = texts_.find(key);
      if (it == texts_.end()) {
        const geometry::Mesh m = font::TextMesh(c.font, c.text, c.x, c.y, c.z, c.size);
        std::vector<float> points;
        points.reserve(m.positions.size() * 3);
        for (const auto& p : m.positions) points.insert(points.end(), p.begin(), p.end());
        it = texts_.emplace(key, std::move(points)).first;
      }
      if (!it->second.empty()) visit(top, it->second.data(), it->second.size() / 3);
    }
    // State, colour and the grid draw no points of the scene.
  });
}

bool Flattens(const std::array<double, 16>& m) {
  // Determinant of the upper-left 3x3, translation ignored: scaling by (2, 3, 0) gives 0, by (2,
  // 3, 4) gives 24.
  const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                     m[8] * (m[1] * m[6] - m[5] * m[2]);
  // Negated so that a NaN determinant also counts as flat.
  return !(std::fabs(det) > 0);
}

PointBox FrameBox(FramePoints& points, const FrameList& list, FrameSpace space) {
  PointBox box;
  points.Visit(list, space, [&](const Matrix& m, const float* xyz, size_t count) {
    if (Flattens(m)) return;
    for (size_t i = 0; i < count; ++i, xyz += 3) {
      const auto p = matrix4::Apply(m, xyz[0], xyz[1], xyz[2]);
      // One infinite coordinate would stretch the box without limit, so such points are dropped.
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) box.Add(p);
    }
  });
  return box;
}

}  // namespace orvel
