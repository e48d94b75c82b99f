// The export read back by the editor's own model loader and drawn with the same camera
// and size matches the editor's picture of the scene: the silhouettes (the pixels that are
// not background) agree, intersection over union at least 0.99, and the bounding boxes to
// 1e-4 of their size, for every kind of object in every format, Y-up and Z-up, in the
// perspective view and two preset views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "exchange/MeshWrite.h"
#include "render/CXXX.h"
#include "render/Model.h"
#include "render/ModelLoad.h"
#include "render/OutlineFont.h"
#include "render/SceneMesh.h"
#include "scene/KindNames.h"
#include "scene/SharedState.h"
#include "tests/exchange/ExportScenes.h"
#include "tests/fakes/TestFolder.h"
#include "tools/StartupView.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kWidth = 320, kHeight = 240;
constexpr int32_t kBackground = 0xFF00FF;  // a colour no lit object of these scenes takes

// The picture of the shared Scene and model in view `view`, grid off; empty without GL.
RgbImage Picture(int32_t view) {
  tool::StartupView picture(kWidth, kHeight);
  picture.SetBackground(kBackground);
  if (!picture.Draw(view, false)) return {};
  auto frame = picture.View().ReadFrame();
  return frame ? frame.value() : RgbImage{};
}

bool IsBackground(const RgbImage& img, int x, int y) {
  const uint8_t* p = img.At(x, y);
  return p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF;
}

// Intersection over union of the two pictures' non-background pixels, and the union's size.
std::pair<double, long> SilhouetteAgreement(const RgbImage& a, const RgbImage& b) {
  long both = 0, either = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const bool ia = !IsBackground(a, x, y), ib = !IsBackground(b, x, y);
      both += ia && ib;
      either += ia || ib;
    }
  return {either ? double(both) / double(either) : 1.0, either};
}

// Keeps a picture of a failed comparison, as a PPM file in the temporary folder.
void Keep(const RgbImage& img, const std::string& name) {
  const fs::path out = fs::temp_directory_path() / "orvel_round_trip_failures";
  fs::create_directories(out);
  std::ofstream f(out / (name + ".ppm"), std::ios::binary);
  f << "P6\n" << img.width << " " << img.height << "\n255\n";
  f.write(reinterpret_cast<const char*>(img.rgb.data()), std::streamsize(img.rgb.size()));
}

using Box = testing::Bounds;

// The largest difference of the boxes' corners, relative to the first box's diagonal.
double BoxDifference(const Box& a, const Box& b) {
  double diagonal = 0, worst = 0;
  for (int k = 0; k < 3; ++k) {
    diagonal += double(a.high[k] - a.low[k]) * (a.high[k] - a.low[k]);
    worst = std::max(
        {worst, std::fabs(double(a.low[k]) - b.low[k]), std::fabs(double(a.high[k]) - b.high[k])});
  }
  return worst / std::sqrt(diagonal);
}

struct RoundTrip : ::testing::Test {
  fs::path dir;
  void SetUp() override { dir = orvel::fakes::FreshTestFolder("orvel_round_trip_"); }
  void TearDown() override {
    ResetSharedState();
    fs::remove_all(dir);
  }
};

TEST_F(RoundTrip, EveryKindInEveryFormatDrawsAsTheSceneDoes) {
  const int32_t views[] = {0, 2, 3};  // perspective, top, front
  const char* formats[] = {".glb", ".gltf", ".obj", ".stl", ".ply", ".3mf"};
  for (int32_t kind : testing::kAllKinds) {
    // Turned, stretched and mirrored, so the transforms and the winding all count.
    // Big enough to fill a good part of the picture; the text is wide already.
    const float k = kind == kText ? 1.6f : 2;
    SceneRecord scene;
    testing::PutObject(scene, kind, 0,
                       {.x = kind == kText ? -2.1f : 0.15f,
                        .sx = -1.3f * k,
                        .sy = 0.9f * k,
                        .sz = 1.1f * k,
                        .angle = 25,
                        .ax = 1,
                        .ay = 1,
                        .az = 0});
    ResetSharedState();
    Scene = scene;
    Slices = Stacks = kStartSubdivisions;
    RgbImage shown[3];
    for (int v = 0; v < 3; ++v) {
      shown[v] = Picture(views[v]);
      ASSERT_GT(shown[v].width, 0) << "no GL to draw with";
    }
    const exchange::MeshScene meshes =
        SharedSceneMeshes(font::CreateOutlineFont(kTextFace, kTextDepth));
    const Box box = testing::BoundsOf(meshes);
    for (const char* ext : formats) {
      // The format's own axis both ways, and the other one chosen both ways.
      const exchange::MeshFormat format = *exchange::MeshFormatOf(ext);
      const exchange::UpAxis other = exchange::RuleOf(format).up == exchange::UpAxis::Y
                                         ? exchange::UpAxis::Z
                                         : exchange::UpAxis::Y;
      for (const std::optional<exchange::UpAxis> up :
           {std::optional<exchange::UpAxis>(), std::optional(other)}) {
        const fs::path file = dir / (std::string("scene") + ext);
        ASSERT_TRUE(exchange::WriteMeshFiles(meshes, file, {.up = up}));
        ResetSharedState();
        ASSERT_TRUE(LoadModel(file, {.up = up})) << file;
        ModelLoaded = kTrue;
        const std::string variant =
            KindName(kind) + " " + ext + (up ? up == exchange::UpAxis::Z ? " Z-up" : " Y-up" : "");
        EXPECT_LE(BoxDifference(box, testing::BoundsOf(ModelMesh)), 1e-4) << variant;
        for (int v = 0; v < 3; ++v) {
          SCOPED_TRACE(variant + " view " + std::to_string(views[v]));
          const RgbImage back = Picture(views[v]);
          ASSERT_EQ(back.width, kWidth);
          const auto [iou, area] = SilhouetteAgreement(shown[v], back);
          EXPECT_GT(area, 300) << "the object fills too little of the picture";
          EXPECT_GE(iou, 0.99);
          if (iou < 0.99) {
            const std::string name =
                std::to_string(kind) + ext + (up ? "_other_" : "_") + std::to_string(views[v]);
            Keep(shown[v], name + "_scene");
            Keep(back, name + "_read_back");
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvel
