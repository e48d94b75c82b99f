// The shipped demo scene: its scene file is exactly what the scene tool builds from its
// JSON, and it holds one visible object of every kind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "scene/SceneFile.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExamples =
    fs::path(__FILE__).parent_path().parent_path().parent_path() / "examples";

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scene tool lies beside the test programs in the build's program folder.
fs::path SceneTool() { return ORVEL_SCENE_TOOL; }

TEST(DemoScene, FileEqualsAFreshBuildOfItsJson) {
  ASSERT_TRUE(fs::exists(SceneTool())) << SceneTool();
  const fs::path out =
      fs::temp_directory_path() / ("orvel_demo_" + std::to_string(::getpid()) + ".3dx");
  const std::string cmd = "\"" + SceneTool().string() + "\" build \"" +
                          (kExamples / "demo.json").string() + "\" \"" + out.string() + "\"";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const auto fresh = Bytes(out);
  fs::remove(out);
  const auto shipped = Bytes(kExamples / "demo.3dx");
  EXPECT_EQ(shipped.size(), 28053u);
  EXPECT_TRUE(fresh == shipped) << "examples/demo.3dx is stale: rebuild it from demo.json";
}

TEST(DemoScene, HoldsEveryKindInSlotZero) {
  auto r = orvel::ReadSceneFile(kExamples / "demo.3dx");
  ASSERT_TRUE(r) << r.error();
  const orvel::SceneRecord& s = r.value();
  EXPECT_TRUE(InUse(s.SphereTable, 0));
  EXPECT_TRUE(InUse(s.ConeTable, 0));
  EXPECT_TRUE(InUse(s.CubeTable, 0));
  EXPECT_TRUE(InUse(s.BoxTable, 0));
  EXPECT_TRUE(InUse(s.CylinderTable, 0));
  EXPECT_TRUE(InUse(s.IcosahedronTable, 0));
  EXPECT_TRUE(InUse(s.TetrahedronTable, 0));
  EXPECT_TRUE(InUse(s.TextTable, 0));
  EXPECT_TRUE(InUse(s.TorusTable, 0));
  EXPECT_NE(s.TorusTable.Sides[0], 0.0f);  // the object lists test Sides
  // Cyrillic and Latin letters both.
  EXPECT_NE(s.TextTable.Text[0].find("Привет"), std::string::npos);
  EXPECT_NE(s.TextTable.Text[0].find("Orvel"), std::string::npos);
}

}  // namespace
