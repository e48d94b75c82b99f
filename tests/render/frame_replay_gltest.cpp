// A frame recorded as a command list and replayed draws the picture that drawing at once
// draws, byte for byte: the editor's renderer over scenes of every kind, solid and wire,
// text, an imported model, the selection outline, preset views, zoom, pan, a camera tool
// turn and a changed background. Shapes kept in GL from frame to frame draw the picture
// that drawing them vertex by vertex draws, in the frame that makes them and in the frames
// that reuse them, also when their arguments change and when more are drawn than are kept.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "render/CXXX.h"
#include "render/KeptShapes.h"
#include "render/LumenOffscreen.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/Harness.h"
#include "tests/fakes/Recording.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

constexpr int W = 200, H = 150;

// One object of `kind` in `slot`, turned a little, at x.
void Place(int32_t kind, int slot, float x, bool wire) {
  WithTable(Scene, kind, [&](auto& t) {
    using T = std::decay_t<decltype(t)>;
    t.X[slot] = x, t.Y[slot] = 0.5f * slot - 1, t.Z[slot] = -0.5f;
    t.ScaleX[slot] = t.ScaleY[slot] = t.ScaleZ[slot] = 0.6f;
    t.AxisX[slot] = 0.3f, t.AxisY[slot] = 1, t.AxisZ[slot] = 0.2f;
    t.Angle[slot] = 25.0f + 10 * kind;
    t.Wire[slot] = wire ? 1 : 0;
    if constexpr (requires { t.Red; })
      t.Red[slot] = 0.9f, t.Green[slot] = 0.1f * kind, t.Blue[slot] = 0.4f;
    if constexpr (std::is_same_v<T, SphereSlots>) t.Radius[slot] = 1.2f;
    if constexpr (std::is_same_v<T, ConeSlots>) t.BaseRadius[slot] = 1, t.Height[slot] = 2;
    if constexpr (std::is_same_v<T, CubeSlots>) t.Size[slot] = 1.5f;
    if constexpr (std::is_same_v<T, BoxSlots>)
      t.Width[slot] = 2, t.Height[slot] = 1, t.Depth[slot] = 1.5f;
    if constexpr (std::is_same_v<T, CylinderSlots>)
      t.BaseRadius[slot] = 1, t.TopRadius[slot] = 0.5f, t.Height[slot] = 2;
    if constexpr (std::is_same_v<T, IcosahedronSlots> || std::is_same_v<T, TetrahedronSlots>)
      t.Size[slot] = 1;
    if constexpr (std::is_same_v<T, TextSlots>) {
      t.Height[slot] = 1;
      t.Text[slot] = "Ab Жж";
      t.TextColor[slot] = 0x20C0F0;
    }
    if constexpr (std::is_same_v<T, TorusSlots>)
      t.InnerRadius[slot] = 0.3f, t.OuterRadius[slot] = 1, t.Sides[slot] = 8, t.Rings[slot] = 12;
  });
}

void EveryKind(bool wire) {
  const int32_t kinds[] = {kSphere,      kCone,        kCube, kBox,  kCylinder,
                           kIcosahedron, kTetrahedron, kText, kTorus};
  float x = -8;
  for (int32_t kind : kinds) {
    Place(kind, 0, x, wire);
    Place(kind, 1, x + 0.5f, !wire);
    x += 2;
  }
}

// A model of a few strips and fans over the middle of the view.
void LoadModel() {
  ModelRows.clear();
  auto row = [](double flag, double x, double y, double z) {
    const double v[4] = {flag, x, y, z};
    ModelRows.emplace_back(v);
  };
  for (int s = 0; s < 6; ++s) {
    for (int k = 0; k < 8; ++k) row(0, -3 + k * 0.8, s * 0.5 - 1.5 + (k % 2) * 0.4, -1 - 0.2 * s);
    row(1, 0, 0, 0);  // ends the strip and starts a fan
    for (int k = 0; k < 5; ++k) row(2, 2 + 0.4 * k, 1 + 0.3 * (k % 2) - 0.2 * s, 0.5);
  }
  ModelCount = int32_t(ModelRows.size()) - 1;
  ModelRows.resize(ModelRows.size() + 100);
  ++ModelGeneration;
  ModelLoaded = kTrue;
}

struct Case {
  const char* name;
  std::function<void()> scene;
  int32_t view;  // ViewS
  int zoomIn;
  int16_t panX, panY;
  bool turn, outline, grid;
  int32_t back;  // -1: the renderer's own
};

const Case kCases[] = {
    {"empty_grid", [] {}, 0, 0, 0, 0, false, false, true, -1},
    {"demo_scene",
     [] {
       Result<SceneRecord> s = ReadSceneFile(ORVEL_SOURCE_DIR "/examples/demo.3dx");
       ASSERT_TRUE(s) << s.error();
       Scene = s.value();
     },
     0, 0, 0, 0, false, false, true, -1},
    {"every_kind_solid_outlined", [] { EveryKind(false); }, 0, 0, 0, 0, false, true, true, -1},
    {"every_kind_wire_turned", [] { EveryKind(true); }, 0, 0, 0, 0, true, false, false, 0x102030},
    {"model_and_objects_top_zoomed", [] { LoadModel(), EveryKind(false); }, 2, 2, 5, -3, false,
     false, true, -1},
    {"model_right_turned_outlined", [] { LoadModel(), EveryKind(false); }, 7, 1, 2, 2, true, true,
     true, 0xFFFFFF},
    {"front_panned", [] { EveryKind(false); }, 3, 0, -6, 4, false, false, true, 0x000000},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FrameReplay : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { ASSERT_TRUE(gl_.Start(W, H)); }
  void TearDown() override {
    prims::KeepShapes(true);
    gl_.Stop();
  }

  void SetUpCase(const Case& c) {
    c.scene();
    gl_.renderer->m_Grids = c.grid;
    gl_.renderer->OutlineSelection = c.outline;
    if (c.outline) CurrentKind = kCone, CurrentSlot = 0;
    gl_.panel.values[PanelBar::HScroll6] = c.panX;
    gl_.panel.values[PanelBar::HScroll7] = c.panY;
    int32_t mode = c.view;
    gl_.renderer->ViewS(mode);
    gl_.renderer->Pan();
    for (int i = 0; i < c.zoomIn; ++i) gl_.renderer->ZoomIn();
    if (c.turn) {
      int32_t on = -1;
      gl_.view->CameraTool().Active(on);
      gl_.view->CameraToolDrag(40, -25, false);
      gl_.view->CameraToolDrag(10, 0, true);
    }
    if (c.back >= 0) gl_.view->SetBackColor(c.back);
  }

  // The picture after two frames (the camera a frame sets up shows from the next on).
  RgbImage Picture(bool record) {
    gl_.view->SetRecordFrames(record);
    return gl_.Frame();
  }

  testing::OffscreenRenderer gl_;
};

TEST_P(FrameReplay, ReplayedPictureIsTheDirectPicture) {
  const Case& c = GetParam();
  SetUpCase(c);
  const RgbImage direct = Picture(false);
  const RgbImage replayed = Picture(true);
  const RgbImage directAgain = Picture(false);
  ASSERT_EQ(direct.rgb.size(), size_t(W) * H * 3);
  // Something besides the background is drawn.
  int drawn = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      drawn += !testing::Near(testing::PixelAt(direct, x, y), testing::PixelAt(direct, 0, 0), 0);
  EXPECT_GT(drawn, 200) << testing::DumpImage(direct, std::string("_") + c.name);
  EXPECT_EQ(direct.rgb, directAgain.rgb) << "the direct picture is not steady";
  EXPECT_TRUE(direct.rgb == replayed.rgb)
      << testing::DumpImage(direct, std::string("_") + c.name + "_direct") << " "
      << testing::DumpImage(replayed, std::string("_") + c.name + "_replayed");
}

// The picture with the shapes kept (as they are made, then from what was kept) against the
// same drawn vertex by vertex.
void ExpectKeptPicturesAsDirect(const std::function<RgbImage()>& picture, const std::string& name) {
  prims::KeepShapes(false);
  const RgbImage direct = picture();
  prims::KeepShapes(true);
  const RgbImage made = picture(), kept = picture();
  EXPECT_TRUE(direct.rgb == made.rgb) << testing::DumpImage(direct, "_" + name + "_direct") << " "
                                      << testing::DumpImage(made, "_" + name + "_made");
  EXPECT_TRUE(direct.rgb == kept.rgb) << testing::DumpImage(kept, "_" + name + "_kept");
}

TEST_P(FrameReplay, KeptShapesDrawAsVertexByVertex) {
  const Case& c = GetParam();
  SetUpCase(c);
  for (bool record : {false, true})
    ExpectKeptPicturesAsDirect([&] { return Picture(record); }, c.name);
}

TEST_F(FrameReplay, AKeptShapeWhoseArgumentsChangeIsMadeAgain) {
  EveryKind(false);
  const RgbImage before = Picture(true);
  Scene.SphereTable.Radius[0] = 2.0f;
  Scene.TorusTable.Rings[1] = 5;
  ExpectKeptPicturesAsDirect([&] { return Picture(true); }, "changed");
  EXPECT_NE(before.rgb, Picture(true).rgb);
  // Back to the first arguments: the first picture again.
  Scene.SphereTable.Radius[0] = 1.2f;
  Scene.TorusTable.Rings[1] = 12;
  EXPECT_TRUE(before.rgb == Picture(true).rgb);
}

TEST_F(FrameReplay, MoreShapesThanAreKeptStillDrawRight) {
  EveryKind(true);
  // Cubes of 1,500 sizes, one a frame: the first ones leave to make room.
  for (int i = 0; i < 1500; ++i) {
    Scene.CubeTable.Size[0] = 0.5f + 0.001f * float(i);
    ASSERT_TRUE(gl_.view->DrawFrame());
  }
  Scene.CubeTable.Size[0] = 1.5f;
  ExpectKeptPicturesAsDirect([&] { return Picture(false); }, "after_many");
}

INSTANTIATE_TEST_SUITE_P(Scenes, FrameReplay, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace orvel
