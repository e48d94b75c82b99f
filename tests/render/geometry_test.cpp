// Geometry of the view's own solids, without GL: counts, sizes and outward unit normals.
#include "mesh/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace orvel::geometry {
namespace {

float Len(const Vec3& v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
float Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// One row of the shared solid tests. The mesh and edges are stored as functions, so each test
// builds its own copy when it runs.
struct SolidCase {
  const char* name;
  std::function<Mesh()> mesh;
  std::function<Edges()> edges;
  // Meshes are unindexed, with three positions per triangle, and edges are point pairs: the cube's
  // 12 and 12 mean 36 positions and 24 edge points.
  size_t triangles, edgeCount;
  float radius;  // every vertex this far from the origin (0: not checked)
  // The point a vertex's normal must point away from: the centre, or for the torus the
  // nearest point of the tube's centre circle.
  std::function<Vec3(const Vec3&)> inside = [](const Vec3&) { return Vec3{0, 0, 0}; };
};

class Solids : public ::testing::TestWithParam<SolidCase> {};

TEST_P(Solids, CountsAndSizes) {
  const auto& c = GetParam();
  Mesh m = c.mesh();
  ASSERT_EQ(m.positions.size(), m.normals.size());
  EXPECT_EQ(m.positions.size(), c.triangles * 3);
  EXPECT_EQ(c.edges().points.size(), c.edgeCount * 2);
  if (c.radius > 0)
    for (const auto& p : m.positions) EXPECT_NEAR(Len(p), c.radius, 1e-4) << c.name;
}

TEST_P(Solids, NormalsAreUnitAndPointOutward) {
  const auto& c = GetParam();
  Mesh m = c.mesh();
  for (size_t i = 0; i < m.positions.size(); ++i) {
    EXPECT_NEAR(Len(m.normals[i]), 1, 1e-5) << c.name << " vertex " << i;
    // Only the sign of the dot product matters, so out needn't be normalised. For the torus the
    // origin would be the wrong reference: normals on the inner side of the ring point towards the
    // axis.
    Vec3 in = c.inside(m.positions[i]);
    Vec3 out{m.positions[i][0] - in[0], m.positions[i][1] - in[1], m.positions[i][2] - in[2]};
    EXPECT_GT(Dot(m.normals[i], out), 0) << c.name << " vertex " << i;
  }
}

// A wire solid is lit by the same normals as the solid: each edge point's normal is unit and
// points out; on a flat-faced solid it is the same at both ends and square to the edge, the
// bisector of the two faces that meet there, so it is lit between their two shades.
TEST_P(Solids, EdgeNormalsAreUnitAndPointOutward) {
  const auto& c = GetParam();
  Edges e = c.edges();
  ASSERT_EQ(e.points.size(), e.normals.size()) << c.name;
  for (size_t i = 0; i < e.points.size(); ++i) {
    EXPECT_NEAR(Len(e.normals[i]), 1, 1e-5) << c.name << " point " << i;
    Vec3 in = c.inside(e.points[i]);
    Vec3 out{e.points[i][0] - in[0], e.points[i][1] - in[1], e.points[i][2] - in[2]};
    EXPECT_GT(Dot(e.normals[i], out), 0) << c.name << " point " << i;
  }
  if (c.radius == 0) return;  // the torus is smooth: its normals follow the tube
  for (size_t i = 0; i + 1 < e.points.size(); i += 2) {
    const Vec3 &a = e.points[i], &b = e.points[i + 1];
    EXPECT_EQ(e.normals[i], e.normals[i + 1]) << c.name << " edge " << i / 2;
    EXPECT_NEAR(Dot(e.normals[i], {b[0] - a[0], b[1] - a[1], b[2] - a[2]}), 0, 1e-5)
        << c.name << " edge " << i / 2;
    // Halfway between two faces: as far out as the edge's midpoint, not bent to one face.
    Vec3 mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    if (std::string(c.name) != "box")
      EXPECT_NEAR(Dot(e.normals[i], mid), Len(mid), 1e-5) << c.name << " edge " << i / 2;
  }
}

TEST(Box, EdgeNormalsBisectTheirTwoFaces) {
  Edges e = BoxEdges(2, 4, 6);
  const float h = std::sqrt(0.5f);
  for (size_t i = 0; i < e.points.size(); i += 2) {
    const Vec3 &a = e.points[i], &n = e.normals[i];
    int zeros = 0;
    for (int k = 0; k < 3; ++k) {
      if (n[k] == 0) {
        ++zeros;
        EXPECT_NE(a[k], e.points[i + 1][k]);  // the axis the edge runs along
      } else {
        EXPECT_NEAR(n[k], a[k] > 0 ? h : -h, 1e-6);
      }
    }
    EXPECT_EQ(zeros, 1) << "edge " << i / 2;
  }
}

TEST_P(Solids, TrianglesWindCounterClockwiseSeenFromOutside) {
  const auto& c = GetParam();
  Mesh m = c.mesh();
  for (size_t t = 0; t + 2 < m.positions.size(); t += 3) {
    const Vec3 &a = m.positions[t], &b = m.positions[t + 1], &d = m.positions[t + 2];
    Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    // The cross product of two sides points towards the viewer who sees a, b, d counter-clockwise.
    // Agreeing in sign with the first vertex's normal, already tested as outward, proves the
    // winding.
    Vec3 n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    if (Len(n) < 1e-9f) continue;  // degenerate quads at a torus seam
    EXPECT_GT(Dot(n, m.normals[t]), 0) << c.name << " triangle " << t / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    All, Solids,
    ::testing::Values(SolidCase{"cube", [] { return Cube(2); }, [] { return CubeEdges(2); }, 12, 12,
                                std::sqrt(3.0f)},
                      SolidCase{"box", [] { return Box(2, 4, 6); },
                                [] { return BoxEdges(2, 4, 6); }, 12, 12, std::sqrt(1.0f + 4 + 9)},
                      SolidCase{"icosahedron", [] { return Icosahedron(1.5f); },
                                [] { return IcosahedronEdges(1.5f); }, 20, 30, 1.5f},
                      SolidCase{"tetrahedron", [] { return Tetrahedron(2); },
                                [] { return TetrahedronEdges(2); }, 4, 6, 2},
                      SolidCase{"torus", [] { return Torus(0.5f, 2, 8, 12); },
                                [] { return TorusEdges(0.5f, 2, 8, 12); }, 8 * 12 * 2, 8 * 12 * 2,
                                0,
                                [](const Vec3& p) {
                                  float r = std::hypot(p[0], p[1]);
                                  return Vec3{2 * p[0] / r, 2 * p[1] / r, 0};
                                }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(Box, SpansItsSizesAboutTheOrigin) {
  Mesh m = Box(2, 4, 6);
  Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& p : m.positions)
    for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
  // Exact comparison works because half of each size is a whole number, which float holds without
  // rounding.
  EXPECT_EQ(lo, (Vec3{-1, -2, -3}));
  EXPECT_EQ(hi, (Vec3{1, 2, 3}));
  // A negative size draws the same box, normals still outward.
  EXPECT_EQ(Box(-2, 4, -6).positions, m.positions);
}

TEST(Torus, TubeRadiusIsInnerAndRingRadiusIsOuter) {
  // Swapping the two arguments would break these checks: the ring distances must run from 1.25 to
  // 1.75 and the height must reach 0.25.
  const float inner = 0.25f, outer = 1.5f;
  Mesh m = Torus(inner, outer, 10, 20);
  float minR = 1e9f, maxR = 0, maxZ = 0;
  for (const auto& p : m.positions) {
    float ring = std::hypot(p[0], p[1]);
    // Distance from the ring's centre circle is the tube radius.
    EXPECT_NEAR(std::hypot(ring - outer, p[2]), inner, 1e-5);
    minR = std::min(minR, ring), maxR = std::max(maxR, ring);
    maxZ = std::max(maxZ, std::fabs(p[2]));
  }
  EXPECT_NEAR(maxR, outer + inner, 1e-5);
  EXPECT_NEAR(minR, outer - inner, 0.02);
  // The looser tolerance allows for a ten-sided tube with no vertex at its very top. The nearest
  // can be 18 degrees away, giving 0.25*cos(18°), about 0.238, which is 0.012 short.
  EXPECT_NEAR(maxZ, inner, 0.02);
}

TEST(Torus, SubdivisionEdgeCases) {
  EXPECT_EQ(Torus(0.5f, 1, 2, 4).positions.size(), 2u * 4 * 6);  // two sides: a flat band
  // A count below two in either direction, zero and negative included, must give an empty mesh and
  // empty edges instead of a failure.
  for (auto [sides, rings] : {std::pair{1, 8}, {8, 1}, {0, 0}, {-5, 8}}) {
    EXPECT_TRUE(Torus(0.5f, 1, sides, rings).positions.empty()) << sides << "," << rings;
    EXPECT_TRUE(TorusEdges(0.5f, 1, sides, rings).points.empty());
  }
  // Huge counts are clamped instead of exhausting memory.
  EXPECT_EQ(Torus(0.5f, 1, 1 << 30, 3).positions.size(), size_t(kMaxSubdivisions) * 3 * 6);
}

TEST(Icosahedron, EdgesAreAllTheSameLength) {
  Edges e = IcosahedronEdges(1);
  // This is 1/sin(72°), about 1.0515, for vertices at distance 1 from the centre.
  const float expected = 1 / std::sin(2 * float(M_PI) / 5);  // edge of unit circumradius
  for (size_t i = 0; i < e.points.size(); i += 2) {
    const auto &a = e.points[i], &b = e.points[i + 1];
    EXPECT_NEAR(Len({a[0] - b[0], a[1] - b[1], a[2] - b[2]}), expected, 1e-5);
  }
}

TEST(Tetrahedron, EdgesAreAllTheSameLength) {
  Edges e = TetrahedronEdges(3);
  for (size_t i = 0; i < e.points.size(); i += 2) {
    const auto &a = e.points[i], &b = e.points[i + 1];
    // A regular tetrahedron with its corners at distance R has edges of R*sqrt(8/3), so radius 3
    // gives about 4.899.
    EXPECT_NEAR(Len({a[0] - b[0], a[1] - b[1], a[2] - b[2]}), 3 * std::sqrt(8.0f / 3), 1e-5);
  }
}

}  // namespace
}  // namespace orvel::geometry
