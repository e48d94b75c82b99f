// orvel-scene export run as a program: formats by extension, the refusals, the axes, and
// glTF files that the Khronos validator passes without an error or a warning.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scene/SceneFile.h"
#include "tests/exchange/ExportScenes.h"
#include "tests/fakes/TestFolder.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Outcome {
  int exit = -1;
  std::string out, err;
};

// Every kind twice: as placed, and mirrored and turned; a text among them.
SceneRecord EveryKind() {
  SceneRecord s;
  int n = 0;
  for (int32_t kind : testing::kAllKinds) {
    testing::PutObject(s, kind, 0, {.x = float(n) * 2 - 8});
    testing::PutObject(
        s, kind, 1, {.y = 3, .z = float(n) - 4, .sx = -1, .angle = 40, .ax = 1, .ay = 0, .az = 1});
    ++n;
  }
  return s;
}

class ExportCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = orvel::fakes::FreshTestFolder("orvel-export-test-");
    ASSERT_TRUE(WriteSceneFile(P("every.3dx"), EveryKind()));
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path P(const std::string& name) const { return dir_ / name; }

  Outcome Run(const std::string& command) const {
    const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
    const std::string cmd = command + " >" + Quote(out.string()) + " 2>" + Quote(err.string());
    const int status = std::system(cmd.c_str());
    Outcome r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = ReadAll(out);
    r.err = ReadAll(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }
  Outcome Tool(const std::string& args) const {
    return Run(Quote(ORVEL_SCENE_EXE) + " export " + args);
  }

  fs::path dir_;
};

TEST_F(ExportCommand, WritesEveryFormatByItsExtension) {
  for (const char* name : {"s.glb", "s.GLTF", "s.obj", "s.stl", "s.Ply", "s.3mf"}) {
    const Outcome r = Tool(Quote(P("every.3dx")) + " " + Quote(P(name)));
    EXPECT_EQ(r.exit, 0) << name << ": " << r.err;
    EXPECT_GT(fs::file_size(P(name)), 1000u) << name;
  }
  EXPECT_TRUE(fs::exists(P("s.mtl")));
  const std::string obj = ReadAll(P("s.obj"));
  EXPECT_NE(obj.find("mtllib s.mtl\n"), std::string::npos);
  EXPECT_NE(obj.find("o Текст 1\n"), std::string::npos);
  EXPECT_EQ(ReadAll(P("s.glb")).substr(0, 4), "glTF");
  EXPECT_EQ(ReadAll(P("s.Ply")).substr(0, 36), "ply\nformat binary_little_endian 1.0\n");
}

TEST_F(ExportCommand, RefusesWhatItCannotDoWithoutWriting) {
  const struct {
    std::string args;
    int exit;
    const char* message;
  } cases[] = {
      {Quote(P("every.3dx")) + " " + Quote(P("s.off")), 2, ".glb, .gltf, .obj, .stl, .ply, .3mf"},
      {Quote(P("every.3dx")) + " " + Quote(P("s")), 2, "unknown format"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 0", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale -2", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1x", 2, "--scale"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --up x", 2, "--up"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --unit km", 2,
       "--unit needs mm, cm, m or in"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --model-up w", 2, "--model-up"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1e40", 2,
       "beyond the largest number"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --scale 1e-40", 2,
       "below the smallest number"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.glb")) + " --scale 1e300", 2, "beyond"},
      {Quote(P("empty.3dx")) + " " + Quote(P("s.stl")), 1, "no surface to write"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --frobnicate", 2, "unknown option"},
      {Quote(P("every.3dx")), 2, "two arguments"},
      {Quote(P("missing.3dx")) + " " + Quote(P("s.stl")), 1, "cannot read scene"},
      {Quote(P("every.3dx")) + " " + Quote(P("s.stl")) + " --model " + Quote(P("none.stl")), 1,
       "cannot load model"},
      {Quote(P("every.3dx")) + " " + Quote(P("no/such/dir/s.stl")), 3, "cannot write"},
  };
  ASSERT_TRUE(WriteSceneFile(P("empty.3dx"), SceneRecord{}));
  for (const auto& c : cases) {
    const Outcome r = Tool(c.args);
    EXPECT_EQ(r.exit, c.exit) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(P("s.off")));
  EXPECT_FALSE(fs::exists(P("s.stl")));
  EXPECT_FALSE(fs::exists(P("s.glb")));
}

// The highest point of a binary STL along each axis.
std::array<float, 3> Top(const std::string& stl) {
  std::array<float, 3> top = {-1e30f, -1e30f, -1e30f};
  for (size_t at = 84; at + 50 <= stl.size(); at += 50)
    for (int v = 0; v < 3; ++v)
      for (int k = 0; k < 3; ++k) {
        float f;
        std::memcpy(&f, stl.data() + at + 12 + 12 * v + 4 * k, 4);
        top[k] = std::max(top[k], f);
      }
  return top;
}

// A scene unit is a centimetre unless --unit says otherwise; STL numbers are millimetres.
TEST_F(ExportCommand, StlIsZUpInMillimetresUnlessAskedAndScaleMultiplies) {
  SceneRecord s;
  testing::PutObject(s, kSphere, 0, {.y = 5});  // a sphere of radius 1.2 up at y = 5
  ASSERT_TRUE(WriteSceneFile(P("up.3dx"), s));
  const struct {
    const char* options;
    int axis;     // the file's up
    float top;    // the highest point along it
    float other;  // the highest along the scene's z as the file has it
  } cases[] = {
      {"", 2, 62, 12},
      {"--up y --scale 10", 1, 620, 120},
      {"--unit mm", 2, 6.2f, 1.2f},
      {"--unit in", 2, 157.48f, 30.48f},
      {"--unit m --up y", 1, 6200, 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(Tool(Quote(P("up.3dx")) + " " + Quote(P("o.stl")) + " " + c.options).exit, 0);
    const auto top = Top(ReadAll(P("o.stl")));
    EXPECT_NEAR(top[c.axis], c.top, c.top * 1e-5);
    EXPECT_NEAR(top[3 - c.axis], c.other, c.other * 1e-5);
  }
  ASSERT_EQ(Tool(Quote(P("up.3dx")) + " " + Quote(P("t.stl")) + " --ascii").exit, 0);
  EXPECT_EQ(ReadAll(P("t.stl")).rfind("solid Сфера 0\n", 0), 0u);
}

TEST_F(ExportCommand, GltfFilesPassTheKhronosValidator) {
  ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P("s.glb"))).exit, 0);
  ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P("s.gltf")) + " --up z --scale 0.01").exit,
            0);
  ASSERT_TRUE(fs::exists(fs::path(ORVEL_GLTF_VALIDATOR) / "package.json"))
      << "scripts/setup.sh installs the validator into " << ORVEL_GLTF_VALIDATOR;
  const Outcome r = Run("node " + Quote(ORVEL_VALIDATE_SCRIPT) + " " + Quote(ORVEL_GLTF_VALIDATOR) +
                        " " + Quote(P("s.glb")) + " " + Quote(P("s.gltf")));
  EXPECT_EQ(r.exit, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("s.glb: 0 errors, 0 warnings"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("s.gltf: 0 errors, 0 warnings"), std::string::npos) << r.out;
}

TEST_F(ExportCommand, TheValidatorCheckFailsOnAFaultyFile) {
  ASSERT_EQ(Tool(Quote(P("every.3dx")) + " " + Quote(P("s.gltf"))).exit, 0);
  std::string text = ReadAll(P("s.gltf"));
  const size_t at = text.find("\"metallicFactor\"");
  ASSERT_NE(at, std::string::npos);
  text.insert(at, "\"metallicFactor\": 7, \"x\": 0, ");
  std::ofstream(P("bad.gltf"), std::ios::binary) << text;
  const Outcome r = Run("node " + Quote(ORVEL_VALIDATE_SCRIPT) + " " + Quote(ORVEL_GLTF_VALIDATOR) +
                        " " + Quote(P("bad.gltf")));
  EXPECT_EQ(r.exit, 1) << r.out << r.err;
}

}  // namespace
}  // namespace orvel
