// orvel-scene render: a scene file in, a BMP file out whose pixels show the scene.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "render/Model.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/SphereScene.h"
#include "tests/fakes/TestFolder.h"
#include "tools/RenderCommand.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Runs the render command inside the test process and judges it by its exit code and by the pixels
// of the picture it wrote. A test writes a scene or model into a fresh folder, calls Run, loads
// the result with ReadBmp and samples it with Rgb, where IsBackground tells the clear colour from
// anything drawn. Other tests check how the picture reaches the disk when writing fails, and the
// last one starts the built tool through the shell.
struct Bmp {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> bytes;
  // Red, green, blue of pixel (x, y), y from the top of the picture.
  std::array<int, 3> Rgb(int x, int y) const {
    // Rows are padded to a multiple of 4 bytes: a width of 10 gives 30 bytes, stored as 32.
    int32_t stride = width * 3;
    if (stride % 4) stride += 4 - stride % 4;
    // Rows are stored bottom up after 58 bytes of headers, hence the flipped y. In a 160x120
    // picture pixel (80, 60) starts at 58 + 59 * 480 + 240 = 28618. Nothing is checked here, so x
    // and y must lie inside a completely read picture.
    const std::size_t at = 58 + std::size_t(height - 1 - y) * stride + 3 * x;
    // A pixel is stored blue, green, red, so the order is turned round.
    return {bytes[at + 2], bytes[at + 1], bytes[at]};
  }
};

// Loads the whole file and takes only width and height from the header. A missing or short file
// leaves both at 0, which is why tests compare the size before they ask for a pixel.
Bmp ReadBmp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  Bmp b;
  b.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (b.bytes.size() < 58) return b;
  // Header numbers are little-endian: the bytes A0 00 00 00 give 160.
  auto u32 = [&](int at) {
    return int32_t(b.bytes[at] | b.bytes[at + 1] << 8 | b.bytes[at + 2] << 16 |
                   b.bytes[at + 3] << 24);
  };
  b.width = u32(18);
  b.height = u32(22);
  return b;
}

// 0.3 of 255 is 76.5, so 74 to 80 leaves room for rounding either way. One channel outside the
// range is enough to count as drawn.
bool IsBackground(const std::array<int, 3>& c) {
  // The clear colour 0.3, 0.3, 0.3.
  for (int v : c)
    if (v < 74 || v > 80) return false;
  return true;
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = orvel::fakes::FreshTestFolder("orvel_render_cmd_"); }
  void TearDown() override {
    // Run works in this very process, so shared state is reset here rather than left for the next
    // test.
    ResetSharedState();
    fs::remove_all(dir_);
  }

  // A blue sphere of radius 2 at the origin.
  fs::path SphereScene() {
    SceneRecord s = fakes::SphereSceneRecord(0, 0, 1);
    s.SphereTable.AxisZ[0] = 1;
    const fs::path p = dir_ / "sphere.3dx";
    // ASSERT macros need a void function, so a helper that returns a path uses EXPECT: a failed
    // write fails the test but does not stop it.
    EXPECT_TRUE(WriteSceneFile(p, s));
    return p;
  }

  // With no object in the scene, whatever differs from the background comes from the grid or from
  // a model given on the command line.
  fs::path EmptyScene() {
    const fs::path p = dir_ / "empty.3dx";
    EXPECT_TRUE(WriteSceneFile(p, SceneRecord{}));
    return p;
  }

  fs::path File(const std::string& name, const std::string& bytes) {
    const fs::path p = dir_ / name;
    // Binary mode keeps the bytes as given. The temporary stream closes at the end of this
    // statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }

  // Returns the command's exit code. The tests below expect 0 for success, 1 for input that cannot
  // be used, 2 for wrong arguments and 3 for a picture that cannot be written.
  int Run(std::vector<std::string> args) { return RunRenderCommand(args); }

  fs::path dir_;
};

TEST_F(RenderCommand, CentreShowsTheSphere) {
  const fs::path out = dir_ / "out.bmp";
  ASSERT_EQ(Run({SphereScene().string(), out.string(), "--size", "160x120", "--no-grid"}), 0);
  const Bmp b = ReadBmp(out);
  ASSERT_EQ(b.width, 160);
  ASSERT_EQ(b.height, 120);
  // 160 pixels of 3 bytes make rows of 480 with no padding. This must hold before Rgb may index
  // the bytes.
  ASSERT_EQ(b.bytes.size(), 58u + 480u * 120u);
  const auto c = b.Rgb(80, 60);
  EXPECT_GT(c[2], 150) << c[0] << "," << c[1] << "," << c[2];
  EXPECT_LT(c[0], c[2] / 2);
  EXPECT_TRUE(IsBackground(b.Rgb(2, 2)));
  EXPECT_TRUE(IsBackground(b.Rgb(157, 117)));
}

TEST_F(RenderCommand, DefaultSizeAndGrid) {
  const fs::path out = dir_ / "out.bmp";
  ASSERT_EQ(Run({EmptyScene().string(), out.string()}), 0);
  const Bmp b = ReadBmp(out);
  EXPECT_EQ(b.width, 640);
  EXPECT_EQ(b.height, 480);
  EXPECT_EQ(b.bytes.size(), 921658u);
  // The grid on the ground plane puts lines into the lower half of the picture.
  int notBackground = 0;
  // Row 400 of 480 lies well below the middle, where the grid is expected.
  for (int x = 0; x < 640; ++x) notBackground += !IsBackground(b.Rgb(x, 400));
  EXPECT_GT(notBackground, 10);

  // The same scene without the grid shows that the pixels counted above were grid lines.
  ASSERT_EQ(Run({EmptyScene().string(), out.string(), "--no-grid"}), 0);
  const Bmp plain = ReadBmp(out);
  for (int x = 0; x < 640; x += 7) EXPECT_TRUE(IsBackground(plain.Rgb(x, 400))) << x;
}

TEST_F(RenderCommand, PresetViewsShowTheSphereInTheCentre) {
  for (const char* view : {"top", "front", "bottom", "left", "back", "right", "perspective"}) {
    const fs::path out = dir_ / (std::string(view) + ".bmp");
    ASSERT_EQ(Run({SphereScene().string(), out.string(), "--view", view, "--size", "100x100"}), 0)
        << view;
    const Bmp b = ReadBmp(out);
    // Blue, lit or in the shade depending on the side seen.
    const auto c = b.Rgb(50, 50);
    EXPECT_GT(c[2], 40) << view;
    // This also rules out an empty picture: a grey of 76 passes the check for blue above 40, but
    // its red of 76 is not below 38.
    EXPECT_LT(c[0], c[2] / 2) << view;
    EXPECT_LT(c[1], c[2] / 2) << view;
  }
}

TEST_F(RenderCommand, ModelIsDrawn) {
  // One strip over a square facing the eye, x and y from -2 to 2 at z 0. The lines are
  // padded with tabs to 32 bytes, since the drawn row count comes from the file length.
  auto line = [](std::string l) { return l + std::string(31 - l.size(), '\t') + "\n"; };
  // The first text has 10 characters and gets 21 tabs and a newline, so four rows make 128 bytes.
  // A text longer than 31 would make the unsigned padding length wrap.
  const fs::path model = File(
      "square.txt", line("0 -2 -2 0 ") + line("0 2 -2 0 ") + line("0 -2 2 0 ") + line("0 2 2 0 "));
  const fs::path out = dir_ / "m.bmp";
  ASSERT_EQ(Run({EmptyScene().string(), out.string(), "--no-grid", "--model", model.string(),
                 "--size", "100x100"}),
            0);
  EXPECT_FALSE(IsBackground(ReadBmp(out).Rgb(50, 50)));
  // The run without a model overwrites the same file and must show background again, so the model
  // does not carry over from one run to the next.
  ASSERT_EQ(Run({EmptyScene().string(), out.string(), "--no-grid", "--size", "100x100"}), 0);
  EXPECT_TRUE(IsBackground(ReadBmp(out).Rgb(50, 50)));
}

TEST_F(RenderCommand, MeshModelIsDrawnByItsExtension) {
  // The same square as STL text, named in capitals; white where the file gives no colour.
  // Its numbers taken as scene units (one a millimetre) and its y as up, it stands where the
  // point list's square does.
  const std::string stl =
      "solid square\n"
      "facet normal 0 0 1\nouter loop\nvertex -2 -2 0\nvertex 2 -2 0\nvertex 2 2 0\n"
      "endloop\nendfacet\n"
      "facet normal 0 0 1\nouter loop\nvertex -2 -2 0\nvertex 2 2 0\nvertex -2 2 0\n"
      "endloop\nendfacet\nendsolid square\n";
  const fs::path model = File("square.STL", stl);
  const fs::path out = dir_ / "mesh.bmp";
  ASSERT_EQ(Run({EmptyScene().string(), out.string(), "--no-grid", "--model", model.string(),
                 "--model-up", "y", "--unit", "mm", "--size", "100x100"}),
            0);
  const auto c = ReadBmp(out).Rgb(50, 50);
  EXPECT_FALSE(IsBackground(c));
  // Equal channels mean white or grey. The background is grey too, so the check before this one is
  // needed as well.
  EXPECT_NEAR(c[0], c[1], 2);
  EXPECT_NEAR(c[1], c[2], 2);
  // A file that is not what its extension says fails like an unreadable model.
  const fs::path bad = File("square.glb", stl);
  EXPECT_EQ(Run({EmptyScene().string(), out.string(), "--model", bad.string()}), 1);
}

TEST_F(RenderCommand, Errors) {
  const std::string scene = SphereScene().string();
  const std::string out = (dir_ / "e.bmp").string();
  std::string overflow;
  // 1000 rows of 9 bytes, 9000 in all, make a model the command must refuse with code 1.
  for (int i = 0; i < 1000; ++i) overflow += "0 1 2 3 \n";
  const std::string bigModel = File("big.txt", overflow).string();
  const std::string shortScene = File("short.3dx", std::string(100, '\0')).string();

  // The argument errors use a good scene and a writable output path, so only the wrong option can
  // decide the code.
  struct Case {
    std::vector<std::string> args;
    int code;
  } cases[] = {
      {{}, 2},
      {{scene}, 2},
      {{scene, out, "extra"}, 2},
      {{scene, out, "--size"}, 2},
      {{scene, out, "--size", "0x10"}, 2},
      {{scene, out, "--size", "10"}, 2},
      {{scene, out, "--size", "10x-3"}, 2},
      {{scene, out, "--size", "axb"}, 2},
      {{scene, out, "--size", "99999x10"}, 2},
      {{scene, out, "--view", "side"}, 2},
      {{scene, out, "--frobnicate"}, 2},
      {{(dir_ / "missing.3dx").string(), out}, 1},
      {{shortScene, out}, 1},
      {{scene, out, "--model", (dir_ / "missing.txt").string()}, 1},
      {{scene, out, "--model", bigModel}, 1},
      {{scene, out, "--model-up", "x"}, 2},
      {{scene, out, "--unit", "ft"}, 2},
      {{scene, out, "--unit"}, 2},
      {{scene, (dir_ / "no" / "dir" / "x.bmp").string(), "--size", "8x8"}, 3},
      {{scene, dir_.string(), "--size", "8x8"}, 3},
  };
  for (const auto& c : cases) {
    std::string joined;
    for (const auto& a : c.args) joined += a + " ";
    EXPECT_EQ(Run(c.args), c.code) << joined;
  }
  // Checked once after the loop: none of the failing runs that named this path may have left a
  // file there.
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(RenderCommand, AWriteFailureSaysWhy) {
  const std::string scene = SphereScene().string();
  struct Case {
    fs::path out;
    std::string reason;
  } cases[] = {
      {dir_ / "no" / "dir" / "x.bmp", std::generic_category().message(ENOENT)},
      {dir_, std::generic_category().message(EISDIR)},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    // EXPECT, not ASSERT: leaving the test here would skip the call below that ends the capture of
    // stderr.
    EXPECT_EQ(Run({scene, c.out.string(), "--size", "8x8"}), 3);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("cannot write \"" + c.out.string() + "\": " + c.reason), std::string::npos)
        << said;
  }
}

// The picture replaces an old one whole or not at all.
TEST_F(RenderCommand, OutputIsReplacedWholeOrNotAtAll) {
  const std::string scene = SphereScene().string();
  const fs::path out = dir_ / "pic.bmp";
  // The new 16x8 picture has 58 + 48 * 8 = 442 bytes, so writing over the old file in place would
  // leave a visible tail.
  const std::vector<uint8_t> old(100000, 'o');  // longer than the new picture
  const fs::path png = dir_ / "pic.png";
  // Lists whatever else lies in the folder, such as a partly written file left behind by a failed
  // run.
  auto others = [&] {
    std::vector<std::string> names;
    for (const auto& n : fakes::Listing(dir_))
      if (n != "sphere.3dx" && n != "pic.bmp" && n != "pic.png") names.push_back(n);
    return names;
  };
  for (const fs::path& picture : {out, png}) {
    for (fakes::FailAt at : fakes::kEveryFailure) {
      SCOPED_TRACE(picture.filename().string() + ", " + fakes::Name(at));
      fakes::Put(picture, old);
      int code = 0;
      {
        // The failing operations are in force only inside this block, so the checks that follow
        // are made after it has ended.
        ScopedFileOps failing(fakes::FailingOps(at));
        code = Run({scene, picture.string(), "--size", "16x8"});
      }
      EXPECT_EQ(code, 3);
      EXPECT_EQ(fakes::Bytes(picture), old);
      EXPECT_TRUE(others().empty());
    }
  }
  {
    fakes::Unwritable locked(dir_);
    ASSERT_TRUE(locked.ok);
    EXPECT_EQ(Run({scene, out.string(), "--size", "16x8"}), 3);
  }
  EXPECT_EQ(fakes::Bytes(out), old);
  ASSERT_EQ(Run({scene, out.string(), "--size", "16x8"}), 0);
  EXPECT_EQ(fakes::Bytes(out).size(), 58u + 16 * 3 * 8);  // no tail of the longer old file
  EXPECT_TRUE(others().empty());

  // A link keeps pointing at its file, which gets the picture; a device is written into.
  fs::create_directories(dir_ / "pictures");
  // A relative target is resolved from the link's own folder. The file it names does not exist
  // yet, so the command has to create it through the link.
  fs::create_symlink("pictures/real.bmp", dir_ / "link.bmp");
  ASSERT_EQ(Run({scene, (dir_ / "link.bmp").string(), "--size", "16x8"}), 0);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.bmp"));
  EXPECT_EQ(ReadBmp(dir_ / "pictures" / "real.bmp").width, 16);
  EXPECT_EQ(Run({scene, "/dev/null", "--size", "16x8"}), 0);
  // Putting a new file in place of the device would have turned it into a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Help succeeds without a scene or an output path, while an empty argument list is an error.
TEST_F(RenderCommand, Help) { EXPECT_EQ(Run({"--help"}), 0); }

TEST_F(RenderCommand, ThroughTheTool) {
  const fs::path out = dir_ / "tool.bmp";
  // The paths are quoted for the shell, so a folder name with spaces stays one argument.
  const std::string cmd = std::string("\"") + ORVEL_SCENE_TOOL + "\" render \"" +
                          SphereScene().string() + "\" \"" + out.string() +
                          "\" --size 64x48 --no-grid";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const Bmp b = ReadBmp(out);
  ASSERT_EQ(b.width, 64);
  EXPECT_GT(b.Rgb(32, 24)[2], 150);
  const std::string bad = std::string("\"") + ORVEL_SCENE_TOOL + "\" render \"" +
                          (dir_ / "missing.3dx").string() + "\" \"" + out.string() + "\"";
  // std::system returns a status in the platform's own form, not the plain exit code, so only zero
  // or non-zero is compared.
  EXPECT_NE(std::system(bad.c_str()), 0);
}

}  // namespace
}  // namespace orvel
