// Scenes for the export tests: one object of a kind with its size, place, scale and turn,
// and the solid checks every closed object must pass.
#pragma once

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "exchange/Mesh.h"
#include "exchange/Weld.h"
#include "scene/Scene.h"

namespace orvel::testing {

struct Placement {
  float x = 0, y = 0, z = 0;
  float sx = 1, sy = 1, sz = 1;
  float angle = 0, ax = 0, ay = 0, az = 1;
  int16_t wire = 0;
};

// Puts an object of `kind` with a typical size into `slot` of `s`.
inline void PutObject(SceneRecord& s, int32_t kind, int slot, const Placement& p = {}) {
  WithTable(s, kind, [&](auto& t) {
    t.X[slot] = p.x, t.Y[slot] = p.y, t.Z[slot] = p.z;
    t.ScaleX[slot] = p.sx, t.ScaleY[slot] = p.sy, t.ScaleZ[slot] = p.sz;
    t.Angle[slot] = p.angle, t.AxisX[slot] = p.ax, t.AxisY[slot] = p.ay, t.AxisZ[slot] = p.az;
    t.Wire[slot] = p.wire;
    if constexpr (requires { t.Red; })
      t.Red[slot] = 0.9f, t.Green[slot] = 0.5f, t.Blue[slot] = 0.2f;
  });
  switch (kind) {
    case kSphere: s.SphereTable.Radius[slot] = 1.2f; break;
    case kCone:
      s.ConeTable.BaseRadius[slot] = 1;
      s.ConeTable.Height[slot] = 2;
      break;
    case kCube: s.CubeTable.Size[slot] = 1.5f; break;
    case kBox:
      s.BoxTable.Width[slot] = 2, s.BoxTable.Height[slot] = 1, s.BoxTable.Depth[slot] = 0.5f;
      break;
    case kCylinder:
      s.CylinderTable.BaseRadius[slot] = 1, s.CylinderTable.TopRadius[slot] = 0.6f;
      s.CylinderTable.Height[slot] = 2;
      break;
    case kIcosahedron: s.IcosahedronTable.Size[slot] = 1; break;
    case kTetrahedron: s.TetrahedronTable.Size[slot] = 1; break;
    case kText:
      s.TextTable.Text[slot] = "Абв 8&g";
      s.TextTable.Height[slot] = 1;
      s.TextTable.TextColor[slot] = 0x3080F0;
      break;
    case kTorus:
      s.TorusTable.InnerRadius[slot] = 0.4f, s.TorusTable.OuterRadius[slot] = 1.2f;
      s.TorusTable.Sides[slot] = 12, s.TorusTable.Rings[slot] = 20;
      break;
  }
}

// The box around every position of a scene's objects.
struct Bounds {
  exchange::Vec3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
  float Size(int k) const { return high[size_t(k)] - low[size_t(k)]; }
};
inline Bounds BoundsOf(const exchange::MeshScene& s) {
  Bounds b;
  for (const auto& o : s.objects)
    for (const auto& p : o.positions)
      for (size_t k = 0; k < 3; ++k)
        b.low[k] = std::min(b.low[k], p[k]), b.high[k] = std::max(b.high[k], p[k]);
  return b;
}

inline const int32_t kAllKinds[9] = {kSphere,      kCone,        kCube, kBox,  kCylinder,
                                     kIcosahedron, kTetrahedron, kText, kTorus};

// Why `m` is not a closed solid with its faces outward, or "" when it is: after welding,
// every edge is used by exactly two triangles, once in each direction; no triangle repeats
// a corner or has no area; every triangle faces the way its normals point; the enclosed
// volume is positive.
inline std::string SolidFault(const exchange::MeshObject& m) {
  if (m.indices.empty() || m.indices.size() % 3) return "no triangles";
  const exchange::MeshObject w = exchange::WeldPositions(m);
  std::map<std::pair<uint32_t, uint32_t>, int> directed;
  double volume = 0;
  for (size_t t = 0; t < w.indices.size(); t += 3) {
    const uint32_t a = w.indices[t], b = w.indices[t + 1], c = w.indices[t + 2];
    if (a == b || b == c || a == c)
      return "triangle " + std::to_string(t / 3) + " repeats a corner";
    const auto& p = w.positions[a];
    const auto& q = w.positions[b];
    const auto& r = w.positions[c];
    const double ux = q[0] - p[0], uy = q[1] - p[1], uz = q[2] - p[2];
    const double vx = r[0] - p[0], vy = r[1] - p[1], vz = r[2] - p[2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nx == 0 && ny == 0 && nz == 0) return "triangle " + std::to_string(t / 3) + " has no area";
    volume += (p[0] * (q[1] * r[2] - q[2] * r[1]) - p[1] * (q[0] * r[2] - q[2] * r[0]) +
               p[2] * (q[0] * r[1] - q[1] * r[0])) /
              6;
    if (!m.normals.empty()) {
      double sx = 0, sy = 0, sz = 0;
      for (int k = 0; k < 3; ++k) {
        const auto& n = m.normals[m.indices[t + k]];
        sx += n[0], sy += n[1], sz += n[2];
      }
      if (nx * sx + ny * sy + nz * sz <= 0)
        return "triangle " + std::to_string(t / 3) + " faces against its normals";
    }
    for (auto e : {std::pair{a, b}, std::pair{b, c}, std::pair{c, a}}) ++directed[e];
  }
  for (const auto& [e, n] : directed) {
    if (n != 1)
      return "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " used " +
             std::to_string(n) + " times one way";
    if (!directed.count({e.second, e.first}))
      return "edge " + std::to_string(e.first) + "-" + std::to_string(e.second) + " is open";
  }
  if (!(volume > 0)) return "volume " + std::to_string(volume) + " is not positive";
  return "";
}

}  // namespace orvel::testing
