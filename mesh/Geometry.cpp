// Vertex and normal generation for the view's own solids.
#include "mesh/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvel::geometry {
namespace {

Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
Vec3 Normalized(const Vec3& v) {
  float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (l == 0) return {0, 0, 1};
  return {v[0] / l, v[1] / l, v[2] / l};
}
Vec3 Scaled(const Vec3& v, float s) { return {v[0] * s, v[1] * s, v[2] * s}; }

// A flat triangle; its winding is turned so the normal points away from the origin.
void FlatTriangle(Mesh& m, Vec3 a, Vec3 b, Vec3 c) {
  Vec3 n = Normalized(Cross(Sub(b, a), Sub(c, a)));
  Vec3 centre = {(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3, (a[2] + b[2] + c[2]) / 3};
  if (n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] < 0) {
    std::swap(b, c);
    n = Scaled(n, -1);
  }
  for (const Vec3& p : {a, b, c}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
}

int32_t Clamp(int32_t n) { return std::min(n, kMaxSubdivisions); }

float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// A triangle with a normal per corner, wound so that it faces where its normals point; one
// of no area is left out.
void SmoothTriangle(Mesh& m, const Vec3& a, Vec3 b, Vec3 c, const Vec3& na, Vec3 nb, Vec3 nc) {
  const Vec3 g = Cross(Sub(b, a), Sub(c, a));
  if (g[0] == 0 && g[1] == 0 && g[2] == 0) return;
  const Vec3 sum = {na[0] + nb[0] + nc[0], na[1] + nb[1] + nc[1], na[2] + nb[2] + nc[2]};
  if (Dot(g, sum) < 0) {
    std::swap(b, c);
    std::swap(nb, nc);
  }
  m.positions.insert(m.positions.end(), {a, b, c});
  m.normals.insert(m.normals.end(), {na, nb, nc});
}

// A point's coordinates computed in double and stored as float, so that a point shared by
// two parts of a solid comes out bit for bit the same in both.
Vec3 ToVec(double x, double y, double z) { return {float(x), float(y), float(z)}; }

Vec3 Add(const Vec3& a, const Vec3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }

// Edges of a convex solid about the origin given by its vertices and faces: each shared edge
// once, its normal halfway between the outward normals of the two faces that meet there.
Edges EdgesOf(const std::vector<Vec3>& v, const std::vector<std::array<int, 3>>& faces) {
  std::vector<std::pair<int, int>> seen;
  std::vector<Vec3> sums;
  for (const auto& f : faces) {
    Vec3 n = Normalized(Cross(Sub(v[f[1]], v[f[0]]), Sub(v[f[2]], v[f[0]])));
    if (Dot(n, v[f[0]]) < 0) n = Scaled(n, -1);
    for (int k = 0; k < 3; ++k) {
      std::pair<int, int> key = std::minmax(f[k], f[(k + 1) % 3]);
      auto it = std::find(seen.begin(), seen.end(), key);
      if (it == seen.end()) {
        seen.push_back(key);
        sums.push_back(n);
      } else {
        Vec3& sum = sums[size_t(it - seen.begin())];
        sum = Add(sum, n);
      }
    }
  }
  Edges e;
  for (size_t i = 0; i < seen.size(); ++i) {
    const Vec3 n = Normalized(sums[i]);
    e.points.insert(e.points.end(), {v[size_t(seen[i].first)], v[size_t(seen[i].second)]});
    e.normals.insert(e.normals.end(), {n, n});
  }
  return e;
}

std::vector<Vec3> IcosahedronVertices(float size) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vec3> v = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                         {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
  for (auto& p : v) p = Scaled(Normalized(p), size);
  return v;
}
const std::vector<std::array<int, 3>> kIcosahedronFaces = {
    {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
    {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};

std::vector<Vec3> TetrahedronVertices(float size) {
  std::vector<Vec3> v = {{1, 1, 1}, {1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}};
  for (auto& p : v) p = Scaled(Normalized(p), size);
  return v;
}
const std::vector<std::array<int, 3>> kTetrahedronFaces = {
    {0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};

Vec3 TorusPoint(float inner, float outer, int32_t side, int32_t sides, int32_t ring, int32_t rings,
                Vec3* normal) {
  const double tau = 2 * std::numbers::pi;
  // The last ring and side are the first ones again, to the bit, so the seams close.
  double phi = tau * (ring % rings) / rings;    // around the z axis
  double theta = tau * (side % sides) / sides;  // around the tube
  double cp = std::cos(phi), sp = std::sin(phi), ct = std::cos(theta), st = std::sin(theta);
  if (normal) *normal = {float(ct * cp), float(ct * sp), float(st)};
  double r = outer + inner * ct;
  return {float(r * cp), float(r * sp), float(inner * st)};
}

}  // namespace

Mesh Sphere(float radius, int32_t slices, int32_t stacks) {
  Mesh m;
  slices = std::clamp<int32_t>(slices, 2, kMaxSubdivisions);
  stacks = std::clamp<int32_t>(stacks, 2, kMaxSubdivisions);
  const double r = std::fabs(double(radius));
  const double pi = std::numbers::pi;
  // Meridian i, band edge j (0 the +z pole, stacks the -z pole): the quadric's own layout,
  // x = sin(theta) sin(rho), y = cos(theta) sin(rho), z = cos(rho).
  auto normal = [&](int32_t i, int32_t j) {
    if (j == 0) return Vec3{0, 0, 1};
    if (j == stacks) return Vec3{0, 0, -1};
    const double theta = 2 * pi * (i % slices) / slices, rho = pi * j / stacks;
    return ToVec(std::sin(theta) * std::sin(rho), std::cos(theta) * std::sin(rho), std::cos(rho));
  };
  auto point = [&](int32_t i, int32_t j) {
    const Vec3 n = normal(i, j);
    return ToVec(r * n[0], r * n[1], r * n[2]);
  };
  const size_t triangles = size_t(slices) * 2 * (stacks - 1);
  m.positions.reserve(triangles * 3);
  m.normals.reserve(triangles * 3);
  for (int32_t j = 0; j < stacks; ++j) {
    for (int32_t i = 0; i < slices; ++i) {
      const Vec3 a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      const Vec3 na = normal(i, j), nb = normal(i + 1, j), nc = normal(i + 1, j + 1),
                 nd = normal(i, j + 1);
      if (j == 0) {
        SmoothTriangle(m, a, d, c, na, nd, nc);  // the fan about the +z pole
      } else if (j == stacks - 1) {
        SmoothTriangle(m, c, a, b, nc, na, nb);  // the fan about the -z pole
      } else {
        SmoothTriangle(m, a, b, c, na, nb, nc);
        SmoothTriangle(m, a, c, d, na, nc, nd);
      }
    }
  }
  return m;
}

Mesh Cylinder(float base, float top, float height, int32_t slices, int32_t stacks) {
  Mesh m;
  slices = std::clamp<int32_t>(slices, 2, kMaxSubdivisions);
  stacks = std::clamp<int32_t>(stacks, 1, kMaxSubdivisions);
  const double b = std::fabs(double(base)), t = std::fabs(double(top)), h = double(height);
  const double pi = std::numbers::pi;
  const double up = h < 0 ? -1 : 1;  // which way the top end faces
  auto radius = [&](int32_t j) { return j == stacks ? t : b + (t - b) * j / stacks; };
  auto z = [&](int32_t j) { return j == stacks ? h : h * j / stacks; };
  // Around the axis as the quadric goes: x = sin(theta), y = cos(theta).
  auto dir = [&](double i) {
    const double theta = 2 * pi * i / slices;
    return std::pair{std::sin(theta), std::cos(theta)};
  };
  auto point = [&](int32_t i, int32_t j) {
    const auto [s, c] = dir(i % slices);
    return ToVec(radius(j) * s, radius(j) * c, z(j));
  };
  auto side = [&](double i) {
    const auto [s, c] = dir(i);
    return Normalized(ToVec(std::fabs(h) * s, std::fabs(h) * c, (b - t) * up));
  };
  for (int32_t j = 0; j < stacks; ++j) {
    for (int32_t i = 0; i < slices; ++i) {
      const Vec3 p0 = point(i, j), p1 = point(i + 1, j), p2 = point(i + 1, j + 1),
                 p3 = point(i, j + 1);
      const Vec3 n0 = side(i), n1 = side(i + 1), mid = side(i + 0.5);
      if (radius(j) == 0) {
        SmoothTriangle(m, p0, p2, p3, mid, n1, n0);  // apex below
      } else if (radius(j + 1) == 0) {
        SmoothTriangle(m, p3, p0, p1, mid, n0, n1);  // apex above
      } else {
        SmoothTriangle(m, p0, p1, p2, n0, n1, n1);
        SmoothTriangle(m, p0, p2, p3, n0, n1, n0);
      }
    }
  }
  // The end disks, fans about the axis.
  const Vec3 down = {0, 0, float(-up)}, upward = {0, 0, float(up)};
  for (int32_t i = 0; i < slices; ++i) {
    if (b != 0) SmoothTriangle(m, ToVec(0, 0, 0), point(i, 0), point(i + 1, 0), down, down, down);
    if (t != 0)
      SmoothTriangle(m, ToVec(0, 0, h), point(i, stacks), point(i + 1, stacks), upward, upward,
                     upward);
  }
  return m;
}

Mesh Box(float width, float height, float depth) {
  const float x = std::fabs(width) / 2, y = std::fabs(height) / 2, z = std::fabs(depth) / 2;
  Mesh m;
  // Each face: its normal and four corners counter-clockwise seen from outside.
  struct Face {
    Vec3 n;
    Vec3 c[4];
  };
  const Face faces[6] = {
      {{1, 0, 0}, {{x, -y, -z}, {x, y, -z}, {x, y, z}, {x, -y, z}}},
      {{-1, 0, 0}, {{-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-x, -y, -z}}},
      {{0, 1, 0}, {{-x, y, -z}, {-x, y, z}, {x, y, z}, {x, y, -z}}},
      {{0, -1, 0}, {{-x, -y, z}, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}}},
      {{0, 0, 1}, {{-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}}},
      {{0, 0, -1}, {{x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}}},
  };
  for (const Face& f : faces) {
    for (int idx : {0, 1, 2, 0, 2, 3}) {
      m.positions.push_back(f.c[idx]);
      m.normals.push_back(f.n);
    }
  }
  return m;
}

Edges BoxEdges(float width, float height, float depth) {
  const float x = std::fabs(width) / 2, y = std::fabs(height) / 2, z = std::fabs(depth) / 2;
  Edges e;
  // The corners by their signs along each axis; an edge's normal keeps the two signs its
  // corners share and drops the axis it runs along, so it is the bisector of its two faces.
  const Vec3 s[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
  const int pairs[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                            {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
  for (auto& p : pairs) {
    const Vec3 &a = s[p[0]], &b = s[p[1]];
    Vec3 n;
    for (int k = 0; k < 3; ++k) n[size_t(k)] = a[size_t(k)] == b[size_t(k)] ? a[size_t(k)] : 0;
    n = Normalized(n);
    for (const Vec3* c : {&a, &b}) {
      e.points.push_back({(*c)[0] * x, (*c)[1] * y, (*c)[2] * z});
      e.normals.push_back(n);
    }
  }
  return e;
}

Mesh Torus(float inner, float outer, int32_t sides, int32_t rings) {
  Mesh m;
  if (sides < 2 || rings < 2) return m;
  sides = Clamp(sides);
  rings = Clamp(rings);
  m.positions.reserve(size_t(sides) * rings * 6);
  m.normals.reserve(size_t(sides) * rings * 6);
  for (int32_t i = 0; i < rings; ++i) {
    for (int32_t j = 0; j < sides; ++j) {
      Vec3 n[4], p[4];
      p[0] = TorusPoint(inner, outer, j, sides, i, rings, &n[0]);
      p[1] = TorusPoint(inner, outer, j, sides, i + 1, rings, &n[1]);
      p[2] = TorusPoint(inner, outer, j + 1, sides, i + 1, rings, &n[2]);
      p[3] = TorusPoint(inner, outer, j + 1, sides, i, rings, &n[3]);
      for (int idx : {0, 1, 2, 0, 2, 3}) {
        m.positions.push_back(p[idx]);
        m.normals.push_back(n[idx]);
      }
    }
  }
  return m;
}

Edges TorusEdges(float inner, float outer, int32_t sides, int32_t rings) {
  Edges e;
  if (sides < 2 || rings < 2) return e;
  sides = Clamp(sides);
  rings = Clamp(rings);
  for (int32_t i = 0; i < rings; ++i) {
    for (int32_t j = 0; j < sides; ++j) {
      Vec3 n, across, along;
      const Vec3 p = TorusPoint(inner, outer, j, sides, i, rings, &n);
      const Vec3 q = TorusPoint(inner, outer, j + 1, sides, i, rings, &across);
      const Vec3 r = TorusPoint(inner, outer, j, sides, i + 1, rings, &along);
      e.points.insert(e.points.end(), {p, q, p, r});  // around the tube, then along the ring
      e.normals.insert(e.normals.end(), {n, across, n, along});
    }
  }
  return e;
}

Mesh Icosahedron(float size) {
  auto v = IcosahedronVertices(size);
  Mesh m;
  for (const auto& f : kIcosahedronFaces) FlatTriangle(m, v[f[0]], v[f[1]], v[f[2]]);
  return m;
}

Edges IcosahedronEdges(float size) { return EdgesOf(IcosahedronVertices(size), kIcosahedronFaces); }

Mesh Tetrahedron(float size) {
  auto v = TetrahedronVertices(size);
  Mesh m;
  for (const auto& f : kTetrahedronFaces) FlatTriangle(m, v[f[0]], v[f[1]], v[f[2]]);
  return m;
}

Edges TetrahedronEdges(float size) { return EdgesOf(TetrahedronVertices(size), kTetrahedronFaces); }

}  // namespace orvel::geometry
