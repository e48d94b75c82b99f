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

int32_t Measured(double n) {
  const double clamped = std::clamp(n, 0.0, double(FramePoints::kMeasureSubdivisions));
  return int32_t(clamped);
}

}  // namespace

void PointBox::Add(const std::array<double, 3>& p) {
  if (!any) {
    low = high = p;
    any = true;
    return;
  }
  for (int k = 0; k < 3; ++k) low[k] = std::min(low[k], p[k]), high[k] = std::max(high[k], p[k]);
}

void FramePoints::Visit(const FrameList& list, FrameSpace space, const FramePointBatch& visit) {
  using Op = FrameList::Op;
  std::vector<Matrix> stack{matrix4::kIdentity};
  auto mesh = [&](const geometry::Mesh& m) {
    if (!m.positions.empty()) visit(stack.back(), m.positions.front().data(), m.positions.size());
  };
  std::vector<float> xyz;
  for (const FrameList::Command& c : list.Commands()) {
    const double* n = list.Numbers(c);
    const auto f = [n](int k) { return float(n[k]); };
    Matrix& top = stack.back();
    switch (c.op) {
      case Op::FrameStart:
        stack.assign(1, space == FrameSpace::kCamera ? FrameStartModelView(n) : matrix4::kIdentity);
        break;
      case Op::ToolTurn:
        if (space == FrameSpace::kCamera) {
          Matrix turn;
          std::copy(n + 3, n + 19, turn.begin());
          top = Multiply(top, matrix4::Translation(n[0], n[1], n[2]));
          top = Multiply(top, turn);
          top = Multiply(top, matrix4::Translation(-n[0], -n[1], -n[2]));
        }
        break;
      case Op::PushMatrix: stack.push_back(top); break;
      case Op::PopMatrix:
        if (stack.size() > 1) stack.pop_back();
        break;
      case Op::Rotatef: top = Multiply(top, matrix4::Rotation(f(0), f(1), f(2), f(3))); break;
      case Op::Scalef: top = Multiply(top, matrix4::Scaling(f(0), f(1), f(2))); break;
      case Op::Translated: top = Multiply(top, matrix4::Translation(n[0], n[1], n[2])); break;
      case Op::DrawVertices:
        if (c.size) visit(top, list.Vertices(c), size_t(std::max(0, int32_t(n[1]))));
        break;
      case Op::DrawModelGroups: {
        const FrameList::ModelRef& m = list.Model(c);
        if (!m.groups) break;
        xyz = GroupedVertices(*m.groups);
        visit(top, xyz.data(), xyz.size() / 3);
        break;
      }
      case Op::DrawMesh: {
        const FrameList::MeshRef& m = list.Mesh(c);
        if (!m.mesh) break;
        for (const exchange::MeshObject& o : m.mesh->objects)
          if (!o.indices.empty() && !o.positions.empty())
            visit(top, o.positions.front().data(), o.positions.size());
        break;
      }
      case Op::SolidSphere:
      case Op::WireSphere: mesh(geometry::Sphere(f(0), Measured(n[1]), Measured(n[2]))); break;
      case Op::SolidCone:
      case Op::WireCone: mesh(geometry::Cone(f(0), f(1), Measured(n[2]), Measured(n[3]))); break;
      case Op::SolidCube:
      case Op::WireCube: mesh(geometry::Cube(f(0))); break;
      case Op::SolidTorus:
      case Op::WireTorus: mesh(geometry::Torus(f(0), f(1), Measured(n[2]), Measured(n[3]))); break;
      case Op::SolidIcosahedron:
      case Op::WireIcosahedron: mesh(geometry::Icosahedron(f(0))); break;
      case Op::SolidTetrahedron:
      case Op::WireTetrahedron: mesh(geometry::Tetrahedron(f(0))); break;
      case Op::SolidCylinder:
      case Op::WireCylinder:
        mesh(geometry::Cylinder(f(0), f(1), f(2), Measured(n[3]), Measured(n[4])));
        break;
      case Op::SolidBox: mesh(geometry::Box(f(0), f(1), f(2))); break;
      case Op::Text: {
        const TextKey key{int32_t(n[0]), std::string(list.Text(c)), f(1), f(2), f(3), n[4]};
        auto it = texts_.find(key);
        if (it == texts_.end()) {
          const geometry::Mesh m =
              font::TextMesh(std::get<0>(key), std::get<1>(key), f(1), f(2), f(3), n[4]);
          std::vector<float> points;
          points.reserve(m.positions.size() * 3);
          for (const auto& p : m.positions) points.insert(points.end(), p.begin(), p.end());
          it = texts_.emplace(key, std::move(points)).first;
        }
        if (!it->second.empty()) visit(top, it->second.data(), it->second.size() / 3);
        break;
      }
      default: break;  // state, colour and the grid draw no points of the scene
    }
  }
}

bool Flattens(const std::array<double, 16>& m) {
  const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                     m[8] * (m[1] * m[6] - m[5] * m[2]);
  return !(std::fabs(det) > 0);
}

PointBox FrameBox(FramePoints& points, const FrameList& list, FrameSpace space) {
  PointBox box;
  points.Visit(list, space, [&](const Matrix& m, const float* xyz, size_t count) {
    if (Flattens(m)) return;
    for (size_t i = 0; i < count; ++i, xyz += 3) {
      const auto p = matrix4::Apply(m, xyz[0], xyz[1], xyz[2]);
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) box.Add(p);
    }
  });
  return box;
}

}  // namespace orvel
