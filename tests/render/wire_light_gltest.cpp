// Wire cube, box, torus, icosahedron and tetrahedron are lit by their own surface normals:
// each looks the same drawn alone and drawn after a sphere, whose last normal points
// elsewhere, and it is lit, not left dark.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

#include "render/CXXX.h"
#include "render/LumenOffscreen.h"
#include "scene/SharedState.h"
#include "tests/fakes/Harness.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

constexpr int W = 200, H = 150;
// The renderer's clear colour, 0.3 grey.
constexpr testing::Rgb kBackground{77, 77, 77};

// A red wire object of `kind` right of the centre, turned a little.
void PlaceWire(int32_t kind) {
  WithTable(Scene, kind, [&](auto& t) {
    using T = std::decay_t<decltype(t)>;
    t.X[0] = 5;
    t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 3;
    t.AxisX[0] = 0.3f, t.AxisY[0] = 1, t.AxisZ[0] = 0.2f;
    t.Angle[0] = 35;
    t.Wire[0] = 1;
    if constexpr (requires { t.Red; }) t.Red[0] = 1, t.Green[0] = 0.3f, t.Blue[0] = 0.3f;
    if constexpr (std::is_same_v<T, CubeSlots>) t.Size[0] = 2;
    if constexpr (std::is_same_v<T, BoxSlots>) t.Width[0] = 2, t.Height[0] = 1, t.Depth[0] = 1.5f;
    if constexpr (std::is_same_v<T, IcosahedronSlots> || std::is_same_v<T, TetrahedronSlots>)
      t.Size[0] = 1.3f;
    if constexpr (std::is_same_v<T, TorusSlots>)
      t.InnerRadius[0] = 0.4f, t.OuterRadius[0] = 1.1f, t.Sides[0] = 8, t.Rings[0] = 12;
  });
}

// A blue solid sphere left of the centre, drawn before every other kind.
void PlaceSphere() {
  auto& t = Scene.SphereTable;
  t.X[0] = -6;
  t.Radius[0] = 3;
  t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 1;
  t.AxisZ[0] = 1;
  t.Blue[0] = 1;
}

class WireLight : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gl_.Start(W, H));
    gl_.renderer->m_Grids = false;
  }
  void TearDown() override { gl_.Stop(); }
  RgbImage Frame() { return gl_.Frame(); }

  testing::OffscreenRenderer gl_;
};

TEST_F(WireLight, EachWireSolidHasTheSameColourAloneAndAfterASphere) {
  const std::pair<const char*, int32_t> kinds[] = {{"cube", kCube},
                                                   {"box", kBox},
                                                   {"torus", kTorus},
                                                   {"icosahedron", kIcosahedron},
                                                   {"tetrahedron", kTetrahedron}};
  for (const auto& [name, kind] : kinds) {
    SCOPED_TRACE(name);
    Scene = SceneRecord{};
    PlaceWire(kind);
    const RgbImage alone = Frame();
    PlaceSphere();
    const RgbImage after = Frame();

    // The sphere keeps to the left of the middle; right of it only the wire object is drawn,
    // and it must come out pixel for pixel as it did alone.
    int drawn = 0, brightest = 0, differing = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = W / 2 + 8; x < W; ++x) {
        const testing::Rgb a = testing::PixelAt(alone, x, y), b = testing::PixelAt(after, x, y);
        if (testing::Near(a, kBackground, 6)) continue;
        ++drawn;
        brightest = std::max(brightest, a.r);
        if (!testing::Near(a, b, 2)) {
          if (differing++ == 0)
            ADD_FAILURE() << "at " << x << "," << y << ": alone " << testing::ToString(a)
                          << ", after the sphere " << testing::ToString(b) << "; "
                          << testing::DumpImage(alone, std::string(name) + "_alone") << " "
                          << testing::DumpImage(after, std::string(name) + "_after");
        }
      }
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(drawn, 40) << testing::DumpImage(alone, name);
    // Lit as the solid is: its lines facing the light are clearly red, not left dark.
    EXPECT_GT(brightest, 150) << testing::DumpImage(alone, name);
  }
}

}  // namespace
}  // namespace orvel
