// The scene's meshes for export: the objects the frame draws, under their transforms, as
// closed solids facing outward.
#include <gtest/gtest.h>

#include <algorithm>

#include "mesh/GlyphSolid.h"
#include "render/CXXX.h"
#include "render/Model.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "scene/KindNames.h"
#include "tests/exchange/ExportScenes.h"

namespace orvel {
namespace {

using testing::Placement;
using testing::PutObject;

TableStyle EditorStyle() {
  static int32_t font = font::CreateOutlineFont(kTextFace, kTextDepth);
  static int32_t slices = kStartSubdivisions, stacks = kStartSubdivisions;
  TableStyle style;
  style.font = font;
  style.slices = &slices;
  style.stacks = &stacks;
  return style;
}

struct Box3 {
  float lo[3] = {1e30f, 1e30f, 1e30f}, hi[3] = {-1e30f, -1e30f, -1e30f};
};
Box3 Bounds(const exchange::MeshObject& m) {
  Box3 b;
  for (const auto& p : m.positions)
    for (int k = 0; k < 3; ++k)
      b.lo[k] = std::min(b.lo[k], p[k]), b.hi[k] = std::max(b.hi[k], p[k]);
  return b;
}

struct Case {
  const char* what;
  Placement place;
};
const Case kPlacements[] = {
    {"plain", {}},
    {"mirrored in x", {.sx = -1}},
    {"mirrored in all three", {.sx = -1, .sy = -1, .sz = -2}},
    {"stretched, mirrored and turned",
     {.x = 0.5f,
      .y = -1,
      .z = 2,
      .sx = 2,
      .sy = -0.5f,
      .sz = 1.5f,
      .angle = 30,
      .ax = 1,
      .ay = 1,
      .az = 0}},
    {"wireframe", {.wire = 1}},
};

TEST(SceneMesh, EveryKindIsAClosedSolidFacingOutwardUnderEveryPlacement) {
  for (int32_t kind : testing::kAllKinds) {
    for (const Case& c : kPlacements) {
      SCOPED_TRACE(KindName(kind) + ", " + c.what);
      SceneRecord s;
      PutObject(s, kind, 0, c.place);
      const exchange::MeshScene out = SceneMeshes(s, EditorStyle());
      ASSERT_EQ(out.objects.size(), 1u);
      const exchange::MeshObject& m = out.objects[0];
      EXPECT_EQ(m.name, KindName(kind) + " 0");
      EXPECT_EQ(testing::SolidFault(m), "");
      EXPECT_TRUE(m.hasColour);
      const exchange::Rgb8 expected =
          kind == kText ? exchange::Rgb8{0xF0, 0x80, 0x30} : exchange::Rgb8{229, 128, 51};
      EXPECT_EQ(m.colour, expected);
      EXPECT_TRUE(m.colours.empty());
    }
  }
}

// The front of an extruded glyph covers what its outline fills: for a glyph of straight
// lines only ("А" of DejaVu Sans: an outer contour and the triangle of its counter) the
// area of the front faces is the outline's area, counter cut out.
TEST(SceneMesh, TextFrontCoversTheGlyphOutlineWithItsCounterCut) {
  const std::string face = font::FaceFileFor("DejaVu Sans", "А");
  ASSERT_FALSE(face.empty());
  const geometry::Mesh m = geometry::TextSolid(face, "А", 72, 20);
  double front = 0;
  size_t triangles = 0;
  for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    const auto &a = m.positions[i], &b = m.positions[i + 1], &c = m.positions[i + 2];
    if (a[2] != 0 || b[2] != 0 || c[2] != 0) continue;
    front += ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) / 2;
    ++triangles;
  }
  // 1090.0 for the outer contour less 252.1 for the counter (FreeType's points at 72 units).
  EXPECT_NEAR(front, 1090.0 - 252.1, 0.2);
  EXPECT_EQ(triangles, 11u);  // 11 corners, one hole: 11 + 2 - 2
}

TEST(SceneMesh, SubdivisionsAreTheScenesValues) {
  SceneRecord s;
  PutObject(s, kSphere, 0);
  TableStyle style = EditorStyle();
  int32_t slices = 7, stacks = 5;
  style.slices = &slices;
  style.stacks = &stacks;
  const auto out = SceneMeshes(s, style);
  ASSERT_EQ(out.objects.size(), 1u);
  // Two pole fans and quads between: 2 * 7 + 2 * 7 * 3 triangles.
  EXPECT_EQ(out.objects[0].indices.size() / 3, 2u * 7 + 2u * 7 * 3);
}

TEST(SceneMesh, TransformsApplyTranslateThenScaleThenTurn) {
  SceneRecord s;
  // Moved by 1 along x, scaled by 2, turned 90 degrees about z: the centre ends at (0, 2, 0).
  PutObject(s, kCube, 0, {.x = 1, .sx = 2, .sy = 2, .sz = 2, .angle = 90, .az = 1});
  const auto out = SceneMeshes(s, EditorStyle());
  ASSERT_EQ(out.objects.size(), 1u);
  const Box3 b = Bounds(out.objects[0]);
  EXPECT_NEAR((b.lo[0] + b.hi[0]) / 2, 0, 1e-5);
  EXPECT_NEAR((b.lo[1] + b.hi[1]) / 2, 2, 1e-5);
  EXPECT_NEAR((b.lo[2] + b.hi[2]) / 2, 0, 1e-5);
  EXPECT_NEAR(b.hi[0] - b.lo[0], 3, 1e-5);  // edge 1.5 scaled by 2
}

TEST(SceneMesh, OnlyTheSlotsTheFrameDrawsAreExported) {
  SceneRecord s;
  for (int i = 0; i < 13; ++i) PutObject(s, kSphere, i);  // slots 11 and 12 are never drawn
  PutObject(s, kCone, 1);                                 // slot 0 free: no cone is drawn
  PutObject(s, kTorus, 0);
  PutObject(s, kTorus, 1);
  s.TorusTable.Rings[1] = 0;  // a free slot ends the table
  PutObject(s, kTorus, 2);
  const auto out = SceneMeshes(s, EditorStyle());
  std::vector<std::string> names;
  for (const auto& o : out.objects) names.push_back(o.name);
  std::vector<std::string> expected;
  for (int i = 0; i < 11; ++i) expected.push_back("Сфера " + std::to_string(i));
  expected.push_back("Кольцо 0");
  EXPECT_EQ(names, expected);
}

TEST(SceneMesh, TheLoadedModelComesFirstWithItsGroupColours) {
  // One strip of four rows: two triangles.
  std::vector<ModelRow> rows(8);
  const float pts[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
  for (int i = 0; i < 4; ++i) rows[i] = ModelRow({0, pts[i][0], pts[i][1], pts[i][2]});
  rows[4] = ModelRow({1, 0, 0, 0});
  const ModelGroups groups = GroupModelRows(rows, 5);
  SceneRecord s;
  PutObject(s, kCube, 0);
  const auto out = SceneMeshes(s, EditorStyle(), &groups);
  ASSERT_EQ(out.objects.size(), 2u);
  EXPECT_EQ(out.objects[0].name, "Модель");
  EXPECT_EQ(out.objects[0].indices.size(), 6u);
  EXPECT_FALSE(out.objects[0].hasColour);
  ASSERT_EQ(out.objects[0].colours.size(), out.objects[0].positions.size());
  EXPECT_EQ(out.objects[0].colours[0], (exchange::Rgb8{0, 255, 255}));  // (0, 1, 2) clamped
  EXPECT_EQ(out.objects[1].name, "куб 0");
}

}  // namespace
}  // namespace orvel
