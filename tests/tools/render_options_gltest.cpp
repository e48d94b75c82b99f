// orvel-scene render's picture options: supersampled, transparent, framed, coloured and
// tiled pictures, and the arguments it refuses.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "export/Picture.h"
#include "export/PictureFile.h"
#include "render/LumenOffscreen.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/SphereScene.h"
#include "tests/fakes/TestFolder.h"
#include "tools/RenderCommand.h"
#include "tools/StartupView.h"
#include "tools/ThumbnailCommand.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

QImage Load(const fs::path& p) {
  QImage img(QString::fromStdString(p.string()), "png");
  return img.convertToFormat(QImage::Format_RGBA8888);
}

class RenderOptions : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = orvel::fakes::FreshTestFolder("orvel_render_options_"); }
  void TearDown() override {
    ResetSharedState();
    fs::remove_all(dir_);
  }

  // A blue sphere of radius 2 at the origin.
  std::string SphereScene() {
    const SceneRecord s = fakes::SphereSceneRecord(0, 0, 1);
    const fs::path p = dir_ / "sphere.3dx";
    EXPECT_TRUE(WriteSceneFile(p, s));
    return p.string();
  }

  std::string Out(const std::string& name) { return (dir_ / name).string(); }

  fs::path dir_;
};

int Render(std::vector<std::string> args) { return RunRenderCommand(args); }

TEST_F(RenderOptions, SupersampleOneIsTheFrameAsEverAndMoreGivesPartialEdges) {
  const std::string scene = SphereScene();
  // The plain picture as the start-up view reads it, encoded as render has always done.
  ASSERT_TRUE(ReadSceneFile(scene));
  ResetSharedState();
  Scene = ReadSceneFile(scene).value();
  tool::StartupView view(200, 150);
  ASSERT_TRUE(view.Draw(0, true));
  auto frame = view.View().ReadFrame();
  ASSERT_TRUE(frame);
  auto expected = EncodePng(frame.value(), 200, 150);
  ASSERT_TRUE(expected);

  ASSERT_EQ(Render({scene, Out("n1.png"), "--size", "200x150", "--supersample", "1"}), 0);
  EXPECT_EQ(Bytes(Out("n1.png")), expected.value());

  // Transparent: only alpha 0 and 255 without supersampling, partial alpha at the edge
  // with it; the middle is opaque and the corners clear either way.
  for (const char* n : {"1", "4"}) {
    const std::string out = Out(std::string("t") + n + ".png");
    ASSERT_EQ(
        Render({scene, out, "--size", "200x150", "--no-grid", "--transparent", "--supersample", n}),
        0);
    const QImage img = Load(out);
    ASSERT_EQ(img.size(), QSize(200, 150));
    EXPECT_EQ(img.pixelColor(100, 75).alpha(), 255) << n;
    EXPECT_EQ(img.pixelColor(1, 1).alpha(), 0) << n;
    EXPECT_EQ(img.pixelColor(198, 148).alpha(), 0) << n;
    int partial = 0;
    double ratio = 0;
    int measured = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const int a = img.pixelColor(x, y).alpha();
        if (a == 0 || a == 255) continue;
        ++partial;
        if (a < 64 || a > 192) continue;
        // The edge keeps the colour of the opaque pixel inside it (straight alpha): step
        // toward the middle to the first opaque one.
        const QColor edge = img.pixelColor(x, y);
        double px = x, py = y;
        const double len = std::hypot(100 - x, 75 - y);
        QColor inside = edge;
        for (int k = 1; k < 10; ++k) {
          px = x + (100 - x) * k / len, py = y + (75 - y) * k / len;
          inside = img.pixelColor(int(px), int(py));
          if (inside.alpha() == 255) break;
        }
        if (inside.alpha() != 255 || inside.blue() < 40) continue;
        ratio += double(edge.blue()) / inside.blue();
        ++measured;
      }
    if (std::string(n) == "1") {
      EXPECT_EQ(partial, 0);
    } else {
      EXPECT_GT(partial, 40);
      ASSERT_GT(measured, 20);
      EXPECT_GT(ratio / measured, 0.8);  // a premultiplied edge would be about half as bright
    }
  }

  // Opaque and supersampled: edge pixels between the sphere and the background.
  ASSERT_EQ(Render({scene, Out("s4.png"), "--size", "200x150", "--no-grid", "--supersample", "4"}),
            0);
  const QImage s4 = Load(Out("s4.png"));
  EXPECT_EQ(s4.pixelColor(1, 1).alpha(), 255);
  EXPECT_TRUE(s4.pixelColor(100, 75).blue() > 150);
}

TEST_F(RenderOptions, FitFramesTheDemoSceneInEveryView) {
  for (const char* view : {"perspective", "top", "front", "bottom", "left", "back", "right"}) {
    const std::string out = Out(std::string(view) + ".png");
    ASSERT_EQ(Render({ORVEL_DEMO_SCENE, out, "--fit", "--view", view, "--transparent", "--no-grid",
                      "--size", "320x240"}),
              0)
        << view;
    const QImage img = Load(out);
    int x0 = img.width(), x1 = -1, y0 = img.height(), y1 = -1;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x)
        if (img.pixelColor(x, y).alpha() > 0) {
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    ASSERT_GE(x1, 0) << view;
    // Not cut by the frame's edges, and at least 80 % of the shorter side across.
    EXPECT_GT(x0, 0) << view;
    EXPECT_GT(y0, 0) << view;
    EXPECT_LT(x1, img.width() - 1) << view;
    EXPECT_LT(y1, img.height() - 1) << view;
    EXPECT_GE(std::max(x1 - x0 + 1, y1 - y0 + 1), 0.8 * 240) << view;
  }
}

// The share of a picture's pixels that a line drawing covers: off the grey background by
// more than a faint edge.
double Coverage(const QImage& img) {
  int64_t covered = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (std::abs(c.red() - 77) + std::abs(c.green() - 77) + std::abs(c.blue() - 77) > 30)
        ++covered;
    }
  return double(covered) / (int64_t(img.width()) * img.height());
}

TEST_F(RenderOptions, WiresAndTheGridKeepTheirWidthWhenSmoothedAndInLargePictures) {
  // A wire icosahedron without the grid; the grid alone.
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  auto& t = s.IcosahedronTable;
  t.Size[0] = 1, t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 3, t.Wire[0] = 1;
  t.Red[0] = t.Green[0] = t.Blue[0] = 1;
  const fs::path wire = dir_ / "wire.3dx", empty = dir_ / "empty.3dx";
  ASSERT_TRUE(WriteSceneFile(wire, s));
  ASSERT_TRUE(WriteSceneFile(empty, SceneRecord{}));
  struct Drawing {
    const fs::path& scene;
    bool grid;
  } drawings[] = {{wire, false}, {empty, true}};
  struct Picture {
    const char* size;
    const char* supersample;
  } pictures[] = {{"640x480", "4"}, {"640x480", "8"}, {"1280x960", "1"}, {"1280x960", "4"}};
  for (const Drawing& d : drawings) {
    auto coverage = [&](const Picture& p) {
      const std::string out = Out("lines.png");
      std::vector<std::string> args{d.scene.string(), out,          "--size", p.size,
                                    "--supersample",  p.supersample};
      if (!d.grid) args.push_back("--no-grid");
      EXPECT_EQ(Render(args), 0);
      return Coverage(Load(out));
    };
    const double plain = coverage({"640x480", "1"});
    ASSERT_GT(plain, 0.002) << d.grid;
    for (const Picture& p : pictures) {
      const double c = coverage(p);
      // As in the view: not thinned away by the averaging or the larger size (unscaled
      // lines keep 0.4 of it at 8x, 0.5 at twice the size), not blown up either.
      EXPECT_GE(c, plain * 0.75) << d.grid << " " << p.size << " x" << p.supersample;
      EXPECT_LE(c, plain * 2) << d.grid << " " << p.size << " x" << p.supersample;
    }
  }
}

TEST_F(RenderOptions, BackgroundColourFillsWhatNoObjectCovers) {
  const std::string scene = SphereScene();
  for (const char* n : {"1", "2"}) {
    const std::string out = Out(std::string("bg") + n + ".png");
    ASSERT_EQ(Render({scene, out, "--size", "160x120", "--no-grid", "--background", "ff8000",
                      "--supersample", n}),
              0);
    const QImage img = Load(out);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(255, 128, 0)) << n;
    EXPECT_GT(img.pixelColor(80, 60).blue(), 150) << n;
  }
}

TEST_F(RenderOptions, TiledPictureEqualsTheOneDrawnWhole) {
  const std::string scene = SphereScene();
  ResetSharedState();
  Scene = ReadSceneFile(scene).value();
  tool::StartupView view(64, 48);
  ASSERT_TRUE(view.Draw(0, false));
  PictureOptions o;
  o.width = 150, o.height = 110, o.supersample = 2;
  auto whole = DrawPicture(view.View(), o);
  ASSERT_TRUE(whole);
  o.maxTileSide = 64;  // 300 x 220 drawn in 5 x 4 tiles
  auto tiled = DrawPicture(view.View(), o);
  ASSERT_TRUE(tiled);
  ASSERT_EQ(tiled.value().rgba.size(), whole.value().rgba.size());
  size_t differ = 0;
  int worst = 0;
  for (size_t i = 0; i < whole.value().rgba.size(); ++i) {
    const int d = std::abs(int(whole.value().rgba[i]) - int(tiled.value().rgba[i]));
    if (d) ++differ;
    worst = std::max(worst, d);
  }
  // The sphere crosses tile seams; rounding may move an edge pixel.
  EXPECT_LT(differ, whole.value().rgba.size() / 200);
  EXPECT_LT(worst, 128);
}

// Drawn row by row, the picture comes from the top one row of tiles at a time, each band
// as the whole picture has it; a band refused stops the drawing.
TEST_F(RenderOptions, PictureRowsComeFromTheTopABandOfTilesAtATime) {
  const std::string scene = SphereScene();
  ResetSharedState();
  Scene = ReadSceneFile(scene).value();
  tool::StartupView view(64, 48);
  ASSERT_TRUE(view.Draw(0, false));
  PictureOptions o;
  o.width = 150, o.height = 110, o.supersample = 2;
  o.maxTileSide = 64;  // bands of 32 rows: 32, 32, 32 and the last 14
  auto whole = DrawPicture(view.View(), o);
  ASSERT_TRUE(whole);
  std::vector<std::pair<int32_t, int32_t>> bands;  // top, rows
  std::vector<uint8_t> joined;
  int32_t tiles = 0;
  o.progress = [&tiles](int32_t done, int32_t total) {
    tiles = total;
    return done <= total;
  };
  ASSERT_TRUE(DrawPictureRows(view.View(), o, [&](const RgbaImage& rows, int32_t top) {
    EXPECT_EQ(rows.width, 150);
    bands.push_back({top, rows.height});
    joined.insert(joined.end(), rows.rgba.begin(), rows.rgba.end());
    return Status::Ok();
  }));
  EXPECT_EQ(tiles, 20);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 14}, {14, 32}, {46, 32}, {78, 32}};
  EXPECT_EQ(bands, expected);
  EXPECT_EQ(joined, whole.value().rgba);

  int calls = 0;
  const Status stopped = DrawPictureRows(view.View(), o, [&calls](const RgbaImage&, int32_t) {
    ++calls;
    return Status::Fail(Fault::Of(FaultKind::kCancelled));
  });
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.fault().kind, FaultKind::kCancelled);
  EXPECT_EQ(calls, 1);
}

TEST_F(RenderOptions, BadArgumentsAreRefusedBeforeAnyFileIsMade) {
  const std::string scene = SphereScene();
  struct Case {
    std::vector<std::string> extra;
    const char* out;
    int code;
  } cases[] = {
      {{"--size", "0x10"}, "a.png", 2},
      {{"--size", "-5x10"}, "a.png", 2},
      {{"--size", "16385x10"}, "a.png", 2},
      {{"--size", "10x"}, "a.png", 2},
      {{"--supersample", "0"}, "a.png", 2},
      {{"--supersample", "9"}, "a.png", 2},
      {{"--supersample", "two"}, "a.png", 2},
      {{"--supersample"}, "a.png", 2},
      {{"--background", "12345"}, "a.png", 2},
      {{"--background", "GG0000"}, "a.png", 2},
      {{"--transparent"}, "a.bmp", 2},
      {{"--view", "sideways"}, "a.png", 2},
      {{"--supersample", "2"}, "missing/a.png", 3},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{scene, Out(c.out)};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    EXPECT_EQ(Render(args), c.code) << c.extra[0];
    EXPECT_FALSE(fs::exists(Out(c.out))) << c.extra[0];
  }
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"sphere.3dx"});
}

TEST_F(RenderOptions, ThumbnailEdgesAreSmoothedAtEverySize) {
  const std::string scene = SphereScene();
  // Pixels on the sphere's outline mixing its blue (no red) with the grey background (red
  // 77): a picture drawn at its own size has next to none.
  auto mixed = [](const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) {
        const QColor c = img.pixelColor(x, y);
        if (c.red() >= 12 && c.red() <= 65 && c.blue() > c.red() + 20) ++n;
      }
    return n;
  };
  ASSERT_EQ(Render({scene, Out("plain.png"), "--size", "1024x768", "--no-grid"}), 0);
  const int plain = mixed(Load(Out("plain.png")));
  ASSERT_EQ(RunThumbnailCommand({"--size", "1024", scene, Out("thumb.png")}), 0);
  const QImage thumb = Load(Out("thumb.png"));
  ASSERT_EQ(thumb.size(), QSize(1024, 768));
  EXPECT_GT(mixed(thumb), plain + 200) << plain;
}

}  // namespace
}  // namespace orvel
