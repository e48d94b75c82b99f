// Picking in pixels: the object the pick names at a point is the object the frame drew
// there, for every kind, solid and wireframe, in every view, after zoom, pan and a camera
// tool turn; the nearer of two objects wins; the selection outline.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "render/CXXX.h"
#include "render/LumenOffscreen.h"
#include "scene/SharedState.h"
#include "tests/fakes/Harness.h"
#include "tests/fakes/Recording.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

constexpr int W = 160, H = 120;

// Puts one object of `kind` into slot `slot`, turned a little and off the origin.
void PlaceObject(int32_t kind, int slot, float x, bool wire, float r = 1, float g = 0.3f,
                 float b = 0.3f) {
  WithTable(Scene, kind, [&](auto& t) {
    using T = std::decay_t<decltype(t)>;
    t.X[slot] = x, t.Y[slot] = -0.3f, t.Z[slot] = 0.2f;
    t.ScaleX[slot] = t.ScaleY[slot] = t.ScaleZ[slot] = 1;
    t.AxisX[slot] = 0.2f, t.AxisY[slot] = 0.3f, t.AxisZ[slot] = 1;
    t.Angle[slot] = 20;
    t.Wire[slot] = wire ? 1 : 0;
    if constexpr (requires { t.Red; }) t.Red[slot] = r, t.Green[slot] = g, t.Blue[slot] = b;
    if constexpr (std::is_same_v<T, SphereSlots>) t.Radius[slot] = 1.5f;
    if constexpr (std::is_same_v<T, ConeSlots>) t.BaseRadius[slot] = 1.5f, t.Height[slot] = 2;
    if constexpr (std::is_same_v<T, CubeSlots>) t.Size[slot] = 2;
    if constexpr (std::is_same_v<T, BoxSlots>)
      t.Width[slot] = 2, t.Height[slot] = 1, t.Depth[slot] = 1.5f;
    if constexpr (std::is_same_v<T, CylinderSlots>)
      t.BaseRadius[slot] = 1, t.TopRadius[slot] = 0.5f, t.Height[slot] = 2;
    if constexpr (std::is_same_v<T, IcosahedronSlots> || std::is_same_v<T, TetrahedronSlots>)
      t.Size[slot] = 1;
    if constexpr (std::is_same_v<T, TextSlots>) {
      t.Height[slot] = 1.2f;
      t.Text[slot] = "Ab";
      t.TextColor[slot] = int32_t(r * 255) | int32_t(g * 255) << 8 | int32_t(b * 255) << 16;
      t.X[slot] = x - 1;  // text stands at (X, X, X)
    }
    if constexpr (std::is_same_v<T, TorusSlots>)
      t.InnerRadius[slot] = 0.4f, t.OuterRadius[slot] = 1.4f, t.Sides[slot] = 8, t.Rings[slot] = 12;
  });
}

// A camera set-up as the user makes it: a view, zoom steps, pan bars, a tool turn.
struct ViewCase {
  const char* name;
  int32_t view;
  int zoomIn, zoomOut;
  int16_t panX, panY;  // HScroll6, HScroll7
  bool turn;
};

const ViewCase kViews[] = {
    {"perspective", 0, 0, 0, -10, 30, false},
    {"perspective_moved_eye", 0, 0, 0, 25, -40, false},
    {"perspective_turned", 0, 0, 0, -10, 30, true},
    {"top_zoomed_panned", 2, 2, 0, 5, -3, false},
    {"front", 3, 0, 0, 0, 0, false},
    {"bottom_zoomed_out", 4, 0, 2, 0, 0, false},
    {"left_panned", 5, 0, 0, -6, 4, false},
    {"back_zoomed", 6, 3, 0, 0, 0, false},
    {"right_turned", 7, 1, 0, 2, 2, true},
};

class Picking : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.Start(W, H));
    gl_.renderer->m_Grids = false;  // only the objects, on the plain background
  }
  void TearDown() override { gl_.Stop(); }

  void SetUpView(const ViewCase& v) {
    // Zoom steps build on the extents they find: start each view from the design ones.
    gl_.renderer->OrthoExtents = {-5, 5, 5, -5};
    gl_.view->Camera().SetOrtho(-5, 5, 5, -5);
    gl_.view->CameraTool().Reset();
    gl_.panel.values[PanelBar::HScroll6] = v.panX;
    gl_.panel.values[PanelBar::HScroll7] = v.panY;
    int32_t mode = v.view;
    gl_.renderer->ViewS(mode);
    gl_.renderer->Pan();
    for (int i = 0; i < v.zoomIn; ++i) gl_.renderer->ZoomIn();
    for (int i = 0; i < v.zoomOut; ++i) gl_.renderer->ZoomOut();
    if (v.turn) {
      int32_t on = -1, off = 0;
      gl_.view->CameraTool().Active(on);
      gl_.view->CameraToolDrag(40, -25, false);
      gl_.view->CameraToolDrag(10, 0, true);
      gl_.view->CameraTool().Active(off);  // the turn stays when the tool is switched off
    }
  }

  RgbImage Frame() { return gl_.Frame(); }

  std::optional<PickedObject> Pick(int x, int y) { return gl_.renderer->PickObject(x, y); }

  testing::OffscreenRenderer gl_;
};

// The renderer's clear colour, 0.3 grey.
constexpr testing::Rgb kBackground{77, 77, 77};

bool Drawn(const RgbImage& img, testing::Rgb background, int x, int y) {
  return !testing::Near(testing::PixelAt(img, x, y), background, 6);
}

// Compares the pick with the picture over a grid spread across the drawn object and its
// surroundings, and on both sides of the object's left and right edge on its middle row.
// A solid's pixels and its picks agree exactly; a wireframe's lines are picked a little
// wider than drawn, so there every drawn pixel must pick the object.
void CheckAgainstPicture(const RgbImage& img, int32_t kind, bool wire,
                         const std::function<std::optional<PickedObject>(int, int)>& pick) {
  const testing::Rgb bg = kBackground;
  int x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (Drawn(img, bg, x, y))
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  ASSERT_GE(x1, x0) << "nothing drawn; " << testing::DumpImage(img);

  int hits = 0, misses = 0;
  auto check = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= W || y >= H) return;
    const bool drawn = Drawn(img, bg, x, y);
    const std::optional<PickedObject> p = pick(x, y);
    if (drawn) {
      ++hits;
      ASSERT_TRUE(p) << "drawn but not picked at " << x << "," << y << "; "
                     << testing::DumpImage(img);
      EXPECT_EQ(p->Kind, kind);
      EXPECT_EQ(p->Slot, 0);
    } else {
      ++misses;
      if (!wire) {
        ASSERT_FALSE(p) << "picked but not drawn at " << x << "," << y << "; "
                        << testing::DumpImage(img);
      }
    }
  };
  const int gx0 = std::max(0, x0 - 3), gx1 = std::min(W - 1, x1 + 3);
  const int gy0 = std::max(0, y0 - 3), gy1 = std::min(H - 1, y1 + 3);
  constexpr int kSteps = 7;
  for (int i = 0; i <= kSteps; ++i)
    for (int j = 0; j <= kSteps; ++j)
      check(gx0 + (gx1 - gx0) * i / kSteps, gy0 + (gy1 - gy0) * j / kSteps);
  if (!wire) {
    // The silhouette: the first and last drawn pixel of the middle row and their outer
    // neighbours.
    const int y = (y0 + y1) / 2;
    int first = -1, last = -1;
    for (int x = 0; x < W; ++x)
      if (Drawn(img, bg, x, y)) last = x, first = first < 0 ? x : first;
    if (first >= 0) {
      check(first - 1, y);
      check(first, y);
      check(last, y);
      check(last + 1, y);
    }
  }
  EXPECT_GT(hits, 3);
  EXPECT_GT(misses, 3);
}

const int32_t kKinds[] = {kSphere,      kCone,        kCube, kBox,  kCylinder,
                          kIcosahedron, kTetrahedron, kText, kTorus};

TEST_F(Picking, EveryKindSolidInEveryView) {
  for (const ViewCase& v : kViews) {
    for (int32_t kind : kKinds) {
      SCOPED_TRACE(std::string(v.name) + " kind " + std::to_string(kind));
      Scene = SceneRecord{};
      PlaceObject(kind, 0, 0.5f, false);
      SetUpView(v);
      const RgbImage img = Frame();
      CheckAgainstPicture(img, kind, false, [&](int x, int y) { return Pick(x, y); });
    }
  }
}

TEST_F(Picking, EveryKindWireframe) {
  for (const ViewCase& v : {kViews[0], kViews[3]}) {
    for (int32_t kind : kKinds) {
      if (kind == kBox || kind == kText) continue;  // both have no wireframe form
      SCOPED_TRACE(std::string(v.name) + " kind " + std::to_string(kind));
      Scene = SceneRecord{};
      PlaceObject(kind, 0, 0.5f, true);
      SetUpView(v);
      const RgbImage img = Frame();
      CheckAgainstPicture(img, kind, true, [&](int x, int y) { return Pick(x, y); });
    }
  }
}

TEST_F(Picking, TheNearerObjectWinsAndSlotsAreTold) {
  // Two spheres, one behind the other on the line of sight of the front view.
  Scene = SceneRecord{};
  PlaceObject(kSphere, 0, 0, false, 1, 0, 0);
  PlaceObject(kSphere, 1, 0, false, 0, 1, 0);
  Scene.SphereTable.Z[0] = -3;
  Scene.SphereTable.Z[1] = 2;
  Scene.SphereTable.Radius[0] = 2.5f;
  Scene.SphereTable.Radius[1] = 1;
  for (auto* t : {&Scene.SphereTable.AxisX, &Scene.SphereTable.AxisY}) (*t)[0] = (*t)[1] = 0;
  SetUpView({"front", 3, 0, 0, 0, 0, false});
  const RgbImage img = Frame();
  const testing::Rgb centre = testing::PixelAt(img, W / 2, H / 2);
  ASSERT_GT(centre.g, centre.r) << testing::DumpImage(img);
  auto p = Pick(W / 2, H / 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (PickedObject{kSphere, 1}));
  // Beside the small sphere only the big one is drawn.
  const int side = W / 2 + 25;
  ASSERT_GT(testing::PixelAt(img, side, H / 2).r, testing::PixelAt(img, side, H / 2).g);
  p = Pick(side, H / 2);
  ASSERT_TRUE(p);
  EXPECT_EQ(*p, (PickedObject{kSphere, 0}));
}

TEST_F(Picking, PointsOutsideTheViewAndFreeSlotsPickNothing) {
  PlaceObject(kCube, 0, 0, false);
  const RgbImage img = Frame();
  (void)img;
  EXPECT_FALSE(Pick(-1, 10));
  EXPECT_FALSE(Pick(10, H));
  EXPECT_FALSE(Pick(W, 0));
  // A table stops at its first free slot: a cube in slot 2 after a free slot 1 is not
  // drawn, so it cannot be picked either.
  Scene = SceneRecord{};
  PlaceObject(kCube, 2, 0, false);
  Frame();
  EXPECT_FALSE(Pick(W / 2, H / 2));
  // The pick leaves the frame as it was: the next frame is the same picture.
  Scene = SceneRecord{};
  PlaceObject(kTorus, 0, 0, false);
  const RgbImage before = Frame();
  Pick(W / 2, H / 2);
  Pick(3, 3);
  const RgbImage after = Frame();
  EXPECT_EQ(before.rgb, after.rgb);
}

TEST_F(Picking, TheModelHidesWhatLiesBehindIt) {
  // A point list making one big quad in front of a sphere, as the model command loads it.
  ModelRows.assign(5, {});
  const float quad[4][3] = {{-4, -4, 3}, {4, -4, 3}, {-4, 4, 3}, {4, 4, 3}};
  for (int i = 0; i < 4; ++i) {
    ModelRow& row = ModelRows[i];
    row.Values[0] = 0, row.Values[1] = quad[i][0], row.Values[2] = quad[i][1],
    row.Values[3] = quad[i][2];
  }
  ModelRows[4].Values[0] = 1;  // ends the strip
  ModelCount = 4;
  ++ModelGeneration;
  PlaceObject(kSphere, 0, 0, false);
  Scene.SphereTable.Z[0] = -2;
  SetUpView({"front", 3, 0, 0, 0, 0, false});
  const RgbImage without = Frame();
  ASSERT_TRUE(Pick(W / 2, H / 2)) << testing::DumpImage(without);
  ModelLoaded = kTrue;
  const RgbImage with = Frame();
  EXPECT_FALSE(Pick(W / 2, H / 2)) << testing::DumpImage(with);
}

TEST_F(Picking, SelectionOutlineOnlyWhenAsked) {
  PlaceObject(kSphere, 0, 0, false);
  PlaceObject(kCube, 0, 0, false);
  Scene.CubeTable.X[0] = -2.5f;
  Scene.SphereTable.X[0] = 2.5f;
  SetUpView({"front", 3, 0, 0, 0, 0, false});
  CurrentKind = kSphere;
  CurrentSlot = 0;
  gl_.panel.heldBack = true;               // no store: the scene stays as placed
  gl_.renderer->OutlineColour = 0x00FFFF;  // yellow, unlike anything else in the picture
  const testing::Rgb yellow{255, 255, 0};

  const RgbImage plain = Frame();
  EXPECT_EQ(testing::CountNear(plain, yellow, 0, 0, W, H, 10), 0);

  gl_.renderer->OutlineSelection = true;
  gl_.panel.heldBack = false;
  gl_.panel.values[PanelBar::VScroll1] = 175;  // x 2.5, as placed
  gl_.panel.values[PanelBar::HScrollR] = 150;
  gl_.panel.values[PanelBar::HScroll3] = gl_.panel.values[PanelBar::HScroll4] =
      gl_.panel.values[PanelBar::HScroll5] = 100;
  gl_.panel.values[PanelBar::VScroll4] = 20, gl_.panel.values[PanelBar::VScroll5] = 30,
  gl_.panel.values[PanelBar::VScroll6] = 100;
  gl_.panel.angel = "20";
  gl_.panel.values[PanelBar::VScroll2] = 147, gl_.panel.values[PanelBar::VScroll3] = 152;
  const RgbImage outlined = Frame();
  // The outline lies around the sphere (right half), not around the cube.
  const int right = testing::CountNear(outlined, yellow, W / 2, 0, W, H, 10);
  const int left = testing::CountNear(outlined, yellow, 0, 0, W / 2, H, 10);
  EXPECT_GT(right, 40) << testing::DumpImage(outlined);
  EXPECT_EQ(left, 0) << testing::DumpImage(outlined);
  // It stands around the object: the sphere's centre keeps its own colour.
  int cx = 0, cy = 0, n = 0;
  for (int y = 0; y < H; ++y)
    for (int x = W / 2; x < W; ++x)
      if (!testing::Near(testing::PixelAt(plain, x, y), kBackground, 6)) cx += x, cy += y, ++n;
  ASSERT_GT(n, 0);
  EXPECT_FALSE(testing::Near(testing::PixelAt(outlined, cx / n, cy / n), yellow, 10));
  // Pixels of the plain picture away from the outline are unchanged.
  int changedFar = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W / 2; ++x)
      changedFar +=
          !testing::Near(testing::PixelAt(plain, x, y), testing::PixelAt(outlined, x, y), 0);
  EXPECT_EQ(changedFar, 0);

  // With the store held back (a new kind in the type list), nothing is outlined.
  gl_.panel.heldBack = true;
  const RgbImage held = Frame();
  EXPECT_EQ(testing::CountNear(held, yellow, 0, 0, W, H, 10), 0);
  // Nor with nothing selected.
  gl_.panel.heldBack = false;
  CurrentKind = 0;
  const RgbImage none = Frame();
  EXPECT_EQ(testing::CountNear(none, yellow, 0, 0, W, H, 10), 0);
  // Picking does not draw the outline into the pick buffer: the outline ring names no
  // object.
  CurrentKind = kSphere;
  const RgbImage again = Frame();
  for (int y = 0; y < H; ++y)
    for (int x = W / 2; x < W; ++x)
      if (testing::Near(testing::PixelAt(again, x, y), yellow, 10) &&
          testing::Near(testing::PixelAt(plain, x, y), kBackground, 6)) {
        EXPECT_FALSE(Pick(x, y)) << x << "," << y;
        return;
      }
  ADD_FAILURE() << "no outline pixel outside the sphere; " << testing::DumpImage(again);
}

}  // namespace
}  // namespace orvel
