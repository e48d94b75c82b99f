// Framing from the scene's own geometry, through the commands that use it: render --fit in
// every view, thumbnails and a framed turntable, for scenes of every size, place and kind;
// the drawn silhouette fills 80 to 95 % of the picture's tighter way and touches no edge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tools/RenderCommand.h"
#include "tools/ThumbnailCommand.h"
#include "tools/TurntableCommand.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// The box of the pixels that are not background: alpha above 0, or off the grey 77.
struct Silhouette {
  // Both ends are inclusive. A box with x1 below 0 holds no pixel, which is what Any tests.
  int x0 = 0, x1 = -1, y0 = 0, y1 = -1, width = 0, height = 0;
  bool Any() const { return x1 >= 0; }
  // How much of the picture the box fills on its tighter way.
  double Fill() const {
    // The larger of the two shares is the tighter way. The added 1 counts both end pixels: columns
    // 0 to 159 of a 160-pixel picture give exactly 1.0.
    return std::max(double(x1 - x0 + 1) / width, double(y1 - y0 + 1) / height);
  }
  // A drawn pixel in the outermost row or column counts as cut off. An empty box from SilhouetteOf
  // passes this test, with x0 equal to the width and x1 at -1, so the tests assert Any first.
  bool TouchesEdge() const { return x0 <= 0 || y0 <= 0 || x1 >= width - 1 || y1 >= height - 1; }
};

// A transparent picture is judged by alpha alone. An opaque one is judged by the summed distance
// of the three channels from 77, the clear colour 0.3 in eight bits: (85, 85, 85) is 24 away and
// still background, while (86, 85, 85) is 25 away and drawn.
Silhouette SilhouetteOf(const QImage& img, bool transparent) {
  Silhouette s;
  s.width = img.width(), s.height = img.height();
  // The lower ends start past the picture and the upper ends stay at -1, so the first drawn pixel
  // sets all four.
  s.x0 = img.width(), s.y0 = img.height();
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      const bool drawn =
          transparent
              ? c.alpha() > 0
              : std::abs(c.red() - 77) + std::abs(c.green() - 77) + std::abs(c.blue() - 77) > 24;
      if (!drawn) continue;
      s.x0 = std::min(s.x0, x), s.x1 = std::max(s.x1, x);
      s.y0 = std::min(s.y0, y), s.y1 = std::max(s.y1, y);
    }
  return s;
}

std::string Describe(const Silhouette& s) {
  return std::to_string(s.x0) + ".." + std::to_string(s.x1) + " x " + std::to_string(s.y0) + ".." +
         std::to_string(s.y1) + " of " + std::to_string(s.width) + "x" + std::to_string(s.height);
}

// The table keeps one array per field, so an object is the same index in all of them; writing to a
// used slot replaces the object there.
void Sphere(SceneRecord& s, int slot, float r, float x, float y, float z, bool wire = false) {
  auto& t = s.SphereTable;
  t.Radius[slot] = r, t.X[slot] = x, t.Y[slot] = y, t.Z[slot] = z;
  t.ScaleX[slot] = t.ScaleY[slot] = t.ScaleZ[slot] = 1;
  t.Blue[slot] = 1, t.Wire[slot] = wire ? 1 : 0;
}

void Cube(SceneRecord& s, int slot, float size, float x, float y, float z) {
  auto& t = s.CubeTable;
  t.Size[slot] = size, t.X[slot] = x, t.Y[slot] = y, t.Z[slot] = z;
  t.ScaleX[slot] = t.ScaleY[slot] = t.ScaleZ[slot] = 1;
  t.Green[slot] = 1;
}

// A box 1 x 1 x 6 mm standing on its end (STL is Z-up): 0.1 x 0.6 x 0.1 scene units.
constexpr char kTallStl[] = R"(solid tall
facet normal 0 0 -1
outer loop
vertex 0 0 0
vertex 1 1 0
vertex 1 0 0
endloop
endfacet
facet normal 0 0 -1
outer loop
vertex 0 0 0
vertex 0 1 0
vertex 1 1 0
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 0 0 6
vertex 1 0 6
vertex 1 1 6
endloop
endfacet
facet normal 0 0 1
outer loop
vertex 0 0 6
vertex 1 1 6
vertex 0 1 6
endloop
endfacet
facet normal 0 -1 0
outer loop
vertex 0 0 0
vertex 1 0 0
vertex 1 0 6
endloop
endfacet
facet normal 0 -1 0
outer loop
vertex 0 0 0
vertex 1 0 6
vertex 0 0 6
endloop
endfacet
facet normal 0 1 0
outer loop
vertex 0 1 0
vertex 1 1 6
vertex 1 1 0
endloop
endfacet
facet normal 0 1 0
outer loop
vertex 0 1 0
vertex 0 1 6
vertex 1 1 6
endloop
endfacet
facet normal -1 0 0
outer loop
vertex 0 0 0
vertex 0 0 6
vertex 0 1 6
endloop
endfacet
facet normal -1 0 0
outer loop
vertex 0 0 0
vertex 0 1 6
vertex 0 1 0
endloop
endfacet
facet normal 1 0 0
outer loop
vertex 1 0 0
vertex 1 1 0
vertex 1 1 6
endloop
endfacet
facet normal 1 0 0
outer loop
vertex 1 0 0
vertex 1 1 6
vertex 1 0 6
endloop
endfacet
endsolid tall
)";

// The name goes into failure messages and make fills the record. A case with tallModel set draws
// nothing from its record: its only geometry is the STL file, which reaches the command as an
// argument or as the input itself.
struct Case {
  const char* name;
  std::function<void(SceneRecord&)> make;
  bool tallModel = false;
};

// The sizes run from a radius of 0.001 to a cube of 10000, so a framing with a fixed distance or a
// fixed smallest size would fail at one end. The list is built once, on the first call, and shared
// by the tests.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"tiny", [](SceneRecord& s) { Sphere(s, 0, 1e-3f, 0, 0, 0); }},
      {"huge", [](SceneRecord& s) { Cube(s, 0, 1e4f, 0, 0, 0); }},
      {"far", [](SceneRecord& s) { Sphere(s, 0, 1, 20, 0, 0); }},
      {"far and off every axis", [](SceneRecord& s) { Cube(s, 0, 3, 400, -250, 300); }},
      {"mixed kinds",
       [](SceneRecord& s) {
         // Five kinds are spread to different sides of the origin, the sphere at x = -3, the cone
         // at y = -2 and the torus at z = 3, so a box that missed one table would cut its object
         // or leave the picture too empty.
         Sphere(s, 0, 0.5f, -3, 0, 0, true);
         Cube(s, 0, 1, 2, 1, -1);
         auto& c = s.ConeTable;
         c.BaseRadius[0] = 0.7f, c.Height[0] = 2, c.X[0] = 0, c.Y[0] = -2;
         c.ScaleX[0] = c.ScaleY[0] = c.ScaleZ[0] = 1, c.Red[0] = 1;
         auto& t = s.TorusTable;
         t.InnerRadius[0] = 0.2f, t.OuterRadius[0] = 0.8f, t.Sides[0] = 12, t.Rings[0] = 16;
         t.Z[0] = 3, t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 1, t.Red[0] = t.Green[0] = 1;
         auto& x = s.TextTable;
         x.Text[0] = "Ab", x.Height[0] = 1, x.X[0] = 1;
         x.ScaleX[0] = x.ScaleY[0] = x.ScaleZ[0] = 1, x.TextColor[0] = 0xFFFFFF;
       }},
      {"text only",
       [](SceneRecord& s) {
         // Text is the only geometry here, so the frame has to come from the extent of the
         // letters.
         auto& x = s.TextTable;
         x.Text[0] = "Текст", x.Height[0] = 0.5f, x.X[0] = -2;
         x.ScaleX[0] = x.ScaleY[0] = x.ScaleZ[0] = 1, x.TextColor[0] = 0x00FFFF;
       }},
      {"a mesh model only", [](SceneRecord&) {}, true},
  };
  return cases;
}

class Framing : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folder.
    dir_ = fs::temp_directory_path() /
           ("orvel_framing_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of the same name, and old pictures in it
    // could be taken for new ones.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // command opens it.
    std::ofstream(dir_ / "tall.stl") << kTallStl;
  }
  void TearDown() override {
    // The commands run inside this process, so the state they share is reset before the next test.
    ResetSharedState();
    fs::remove_all(dir_);
  }

  // Every call overwrites the same scene.3dx, so a returned path stands for its case only until
  // the next call. The write is checked with EXPECT_TRUE because ASSERT_TRUE cannot be used in a
  // function that returns a value.
  std::string SceneOf(const Case& c) {
    SceneRecord s;
    s.Signature = {'Z', 'V', 'N'};
    c.make(s);
    const fs::path p = dir_ / "scene.3dx";
    EXPECT_TRUE(WriteSceneFile(p, s));
    return p.string();
  }
  // Empty for the cases whose geometry is in the scene file, so the caller can append the result
  // without asking.
  std::vector<std::string> ModelArgs(const Case& c) {
    if (!c.tallModel) return {};
    return {"--model", (dir_ / "tall.stl").string()};
  }
  std::string Out(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

TEST_F(Framing, RenderFitFillsTheTighterWayUncutInEveryView) {
  for (const Case& c : Cases()) {
    const std::string scene = SceneOf(c);
    // Seven cases, seven views and two sizes make 98 pictures. One size is wide and the other
    // tall, so the way that limits the framing changes for the same scene.
    for (const char* view : {"perspective", "top", "front", "bottom", "left", "back", "right"}) {
      for (const char* size : {"160x120", "90x160"}) {
        const std::string out = Out("fit.png");
        // The transparent background lets the silhouette be read from alpha whatever the objects'
        // colours, and without the grid only the scene's own geometry counts.
        std::vector<std::string> args{scene,           out,      "--fit", "--view",   view,
                                      "--transparent", "--size", size,    "--no-grid"};
        for (const std::string& a : ModelArgs(c)) args.push_back(a);
        // The output name is reused, so going on after a failed render could measure the previous
        // picture.
        ASSERT_EQ(RunRenderCommand(args), 0) << c.name << ", " << view;
        const Silhouette s = SilhouetteOf(QImage(QString::fromStdString(out), "png"), true);
        ASSERT_TRUE(s.Any()) << c.name << ", " << view << ", " << size;
        EXPECT_FALSE(s.TouchesEdge())
            << c.name << ", " << view << ", " << size << ": " << Describe(s);
        // For example, a box of 100 by 102 pixels in a 160x120 picture gives 0.625 and 0.85, so
        // the fill is 0.85 and passes. Averaging the two ways would wrongly fail it.
        EXPECT_GE(s.Fill(), 0.80) << c.name << ", " << view << ", " << size << ": " << Describe(s);
        EXPECT_LE(s.Fill(), 0.95) << c.name << ", " << view << ", " << size << ": " << Describe(s);
      }
    }
  }
}

TEST_F(Framing, ThumbnailsAreFramedOnScenesAndMeshFiles) {
  for (const Case& c : Cases()) {
    // The thumbnail command takes a mesh file in the place of the scene, so the tall model needs
    // no scene file and no --model here.
    const std::string in = c.tallModel ? (dir_ / "tall.stl").string() : SceneOf(c);
    const std::string out = Out("thumb.png");
    ASSERT_EQ(RunThumbnailCommand({"--size", "128", in, out}), 0) << c.name;
    // The thumbnail has an opaque grey background, so the silhouette is found by colour instead of
    // alpha.
    const Silhouette s = SilhouetteOf(QImage(QString::fromStdString(out), "png"), false);
    ASSERT_TRUE(s.Any()) << c.name;
    EXPECT_FALSE(s.TouchesEdge()) << c.name << ": " << Describe(s);
    EXPECT_GE(s.Fill(), 0.80) << c.name << ": " << Describe(s);
    EXPECT_LE(s.Fill(), 0.95) << c.name << ": " << Describe(s);
  }
}

TEST_F(Framing, AFramedTurntableHoldsTheWholeSceneInEveryFrame) {
  // Off the origin, so an unframed turn about the world's axis swings it out of the frame.
  const Case offCentre{"off centre", [](SceneRecord& s) {
                         Cube(s, 0, 2, 6, 0, 0);
                         Sphere(s, 0, 1, 6, 2, 0.5f);
                       }};
  const std::string scene = SceneOf(offCentre);
  for (const char* view : {"perspective", "screensaver", "front"}) {
    // Each view gets its own folder, so frames written for one view cannot be read as those of
    // another.
    const std::string out = Out(std::string(view) + "/");
    ASSERT_EQ(RunTurntableCommand({scene, out, "--fit", "--frames", "8", "--axes", "y", "--view",
                                   view, "--transparent", "--size", "160x120"}),
              0)
        << view;
    // Frame files are numbered from 1, frame0001.png to frame0008.png.
    for (int k = 1; k <= 8; ++k) {
      char name[32];
      std::snprintf(name, sizeof name, "frame%04d.png", k);
      const Silhouette s = SilhouetteOf(
          QImage(QString::fromStdString((fs::path(out) / name).string()), "png"), true);
      ASSERT_TRUE(s.Any()) << view << " " << k;
      EXPECT_FALSE(s.TouchesEdge()) << view << " " << k << ": " << Describe(s);
      // The silhouette changes as the scene turns, so a single frame may fill less than the 0.80
      // asked of a still picture.
      EXPECT_GE(s.Fill(), 0.5) << view << " " << k << ": " << Describe(s);
    }
  }
}

TEST_F(Framing, AnEmptySceneIsRefusedWithItsMessage) {
  const Case empty{"empty", [](SceneRecord&) {}};
  const std::string scene = SceneOf(empty);
  // One capture spans both commands, so both messages are looked for in the same text.
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunRenderCommand({scene, Out("e.png"), "--fit"}), 1);
  EXPECT_EQ(RunTurntableCommand({scene, Out("e/"), "--fit", "--frames", "2"}), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("orvel-scene render: cannot frame \"" + scene +
                     "\": there is nothing to frame: the scene draws no object and no model"),
            std::string::npos)
      << err;
  EXPECT_NE(err.find("orvel-scene turntable: cannot frame"), std::string::npos) << err;
  // A refusal must come before any output is made, and that includes the turntable's folder.
  EXPECT_FALSE(fs::exists(Out("e.png")));
  EXPECT_FALSE(fs::exists(Out("e/")));
}

}  // namespace
}  // namespace orvel
