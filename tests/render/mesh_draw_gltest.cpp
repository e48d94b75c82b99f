// Pixels of a mesh model loaded from a file: drawn in its colours (white where it has none),
// lit by its normals, back faces culled, hidden behind nearer objects, drawn again after a
// new load and in a new GL context.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "render/CXXX.h"
#include "render/GLApi.h"
#include "render/LumenOffscreen.h"
#include "render/Model.h"
#include "render/ModelLoad.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"
#include "tests/exchange/MeshBytes.h"
#include "tests/fakes/Harness.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TestFolder.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using exchange::testing::BinaryStl;
using exchange::testing::Tri;

constexpr int W = 200, H = 150;

// A square of side 2s in the plane z = `z` about the origin, facing +z (towards the start
// camera) or, with `away`, facing -z.
std::vector<Tri> Square(float s, float z, bool away = false) {
  std::vector<Tri> t = {{{0, 0, 0}, {{-s, -s, z}, {s, -s, z}, {s, s, z}}},
                        {{0, 0, 0}, {{-s, -s, z}, {s, s, z}, {-s, s, z}}}};
  if (away)
    for (Tri& x : t) std::swap(x.v[1], x.v[2]);
  return t;
}

// The square as PLY text with a colour and a normal given for every vertex.
std::string SquarePly(float s, int r, int g, int b, float nz) {
  std::string t =
      "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\n"
      "property float z\nproperty float nx\nproperty float ny\nproperty float nz\n"
      "property uchar red\nproperty uchar green\nproperty uchar blue\nelement face 1\n"
      "property list uchar int vertex_indices\nend_header\n";
  const float p[4][2] = {{-s, -s}, {s, -s}, {s, s}, {-s, s}};
  for (const auto& q : p)
    t += std::to_string(q[0]) + " " + std::to_string(q[1]) + " 0 0 0 " + std::to_string(nz) + " " +
         std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b) + "\n";
  return t + "4 0 1 2 3\n";
}

class MeshDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvel::fakes::FreshTestFolder("orvel_mesh_draw_");
    ASSERT_TRUE(gl_.Start(W, H));
    gl_.renderer->m_Grids = false;  // the background alone around the model
  }
  void TearDown() override {
    gl_.Stop();
    fs::remove_all(dir_);
  }

  // A new view (a new GL context), the loaded model kept.
  void OpenView() {
    ASSERT_TRUE(gl_.Open(W, H));
    gl_.renderer->m_Grids = false;
  }

  // Writes `bytes` as `name` and loads it as the menu command does, its numbers taken as
  // scene units (one a millimetre) with y up, so the squares below face the camera.
  void Load(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << bytes;
    const uint64_t before = ModelGeneration;
    const Status s =
        LoadModel(p, {.sceneUnit = exchange::LengthUnit::Millimetre, .up = exchange::UpAxis::Y});
    ASSERT_TRUE(s) << s.error();
    ASSERT_TRUE(ModelIsMesh);
    ASSERT_NE(ModelGeneration, before);
    ModelLoaded = kTrue;
  }

  RgbImage Frame() {
    const Status s = gl_.view->DrawFrame();
    EXPECT_TRUE(s) << s.error();
    Result<RgbImage> img = gl_.view->ReadFrame();
    EXPECT_TRUE(img) << img.error();
    return img ? img.value() : RgbImage{};
  }

  testing::Rgb Centre(const RgbImage& img) { return testing::PixelAt(img, W / 2, H / 2); }

  // Pixels that differ from the frame drawn without the model.
  int Shown(const RgbImage& img) {
    const int16_t loaded = ModelLoaded;
    ModelLoaded = kFalse;
    const RgbImage empty = Frame();
    ModelLoaded = loaded;
    int n = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        n += !testing::Near(testing::PixelAt(img, x, y), testing::PixelAt(empty, x, y), 0);
    return n;
  }

  fs::path dir_;
  testing::OffscreenRenderer gl_;
};

TEST_F(MeshDraw, UncolouredMeshIsWhiteAndLit) {
  Load("plain.stl", BinaryStl(Square(6, 0)));
  const RgbImage img = Frame();
  const testing::Rgb c = Centre(img);
  // A grey of the white material: the three channels alike, well above the background.
  EXPECT_TRUE(std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2 && c.r > 100)
      << testing::ToString(c) << " in " << testing::DumpImage(img);
  EXPECT_GT(Shown(img), 3000);
}

TEST_F(MeshDraw, VertexColoursAndTheFileNormalsLightIt) {
  Load("towards.ply", SquarePly(6, 0, 200, 0, 1));
  const testing::Rgb towards = Centre(Frame());
  EXPECT_TRUE(towards.g > 60 && towards.r < towards.g / 3 && towards.b < towards.g / 3)
      << testing::ToString(towards);
  // The same square with its normals turned away from the light gets the ambient part
  // only: darker.
  Load("away.ply", SquarePly(6, 0, 200, 0, -1));
  const testing::Rgb away = Centre(Frame());
  EXPECT_LT(away.g + 20, towards.g) << testing::ToString(away) << " " << testing::ToString(towards);
}

TEST_F(MeshDraw, BackFacesAreCulled) {
  Load("towards.stl", BinaryStl(Square(6, 0)));
  EXPECT_GT(Shown(Frame()), 3000);
  Load("away.stl", BinaryStl(Square(6, 0, true)));
  EXPECT_EQ(Shown(Frame()), 0);
}

TEST_F(MeshDraw, ObjectColourFromTheFileAndHiddenBehindNearerObjects) {
  Load("red.obj",
       "mtllib red.mtl\nv -6 -6 0\nv 6 -6 0\nv 6 6 0\nv -6 6 0\nusemtl red\nf 1 2 3 4\n");
  // The material library is written after the load: the first load is white.
  std::ofstream(dir_ / "red.mtl") << "newmtl red\nKd 1 0 0\n";
  Load("red.obj",
       "mtllib red.mtl\nv -6 -6 0\nv 6 -6 0\nv 6 6 0\nv -6 6 0\nusemtl red\nf 1 2 3 4\n");
  const testing::Rgb red = Centre(Frame());
  EXPECT_TRUE(red.r > 80 && red.g < red.r / 3 && red.b < red.r / 3) << testing::ToString(red);
  // A cube in front of the square, between it and the camera: the cube shows, in its own
  // colour, where the square was.
  ops::DrawКубы(Scene, 0, 0, 2, 3);
  auto& cube = Scene.CubeTable;
  cube.ScaleX[0] = cube.ScaleY[0] = cube.ScaleZ[0] = 1;
  cube.Red[0] = 0, cube.Green[0] = 0, cube.Blue[0] = 1;
  const RgbImage withCube = Frame();
  const testing::Rgb front = Centre(withCube);
  EXPECT_TRUE(front.b > front.r + 40) << testing::ToString(front) << testing::DumpImage(withCube);
}

TEST_F(MeshDraw, ObjectsOfDifferentColoursInOneModel) {
  std::ofstream(dir_ / "two.mtl") << "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
  Load("two.obj",
       "mtllib two.mtl\nv -6 -6 0\nv 0 -6 0\nv 0 6 0\nv -6 6 0\nv 6 -6 0\nv 6 6 0\n"
       "o Left\nusemtl red\nf 1 2 3 4\no Right\nusemtl blue\nf 2 5 6 3\n");
  const RgbImage img = Frame();
  const testing::Rgb left = testing::PixelAt(img, W / 2 - 15, H / 2);
  const testing::Rgb right = testing::PixelAt(img, W / 2 + 15, H / 2);
  EXPECT_TRUE(left.r > 80 && left.b < left.r / 3) << testing::ToString(left);
  EXPECT_TRUE(right.b > 80 && right.r < right.b / 3) << testing::ToString(right);
}

TEST_F(MeshDraw, ANewLoadAndANewContextDrawTheNewMesh) {
  Load("big.stl", BinaryStl(Square(8, 0)));
  const int big = Shown(Frame());
  Load("small.stl", BinaryStl(Square(3, 0)));
  const int small = Shown(Frame());
  EXPECT_LT(small * 3, big);
  OpenView();
  EXPECT_EQ(Shown(Frame()), small);
}

TEST_F(MeshDraw, AFailedLoadHidesTheMeshAndAPointListReplacesIt) {
  Load("square.stl", BinaryStl(Square(6, 0)));
  EXPECT_GT(Shown(Frame()), 3000);
  std::ofstream(dir_ / "bad.ply") << "ply\nformat ascii 1.0\n";
  EXPECT_FALSE(LoadModel(dir_ / "bad.ply"));
  ModelLoaded = kFalse;  // as the command sets it
  EXPECT_EQ(Shown(Frame()), 0);
  // Any other name is a point list: an empty one draws a single point, nothing to see.
  std::ofstream(dir_ / "points.txt") << "";
  ASSERT_TRUE(LoadModel(dir_ / "points.txt"));
  ModelLoaded = kTrue;
  EXPECT_FALSE(ModelIsMesh);
  EXPECT_TRUE(ModelMesh.objects.empty());
  EXPECT_EQ(ModelCount, 0);
}

}  // namespace
}  // namespace orvel
