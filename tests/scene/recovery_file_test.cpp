// The recovery file: written only for a scene that differs from the kept one, taken back
// once at the next start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "scene/RecoveryFile.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"

using namespace orvel;
namespace fs = std::filesystem;

namespace {

class RecoveryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("orvel-recovery-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

TEST_F(RecoveryFileTest, KeepsOnlyChangesAndTakesThemOnce) {
  const fs::path p = dir / "data" / "recovery.3dx";  // the folder is made when needed
  RecoveryFile r(p);
  SceneRecord base;
  base.Signature = {'Z', 'V', 'N'};
  r.SetBaseline(base);
  ASSERT_TRUE(r.Keep(base));
  EXPECT_FALSE(fs::exists(p));  // nothing changed

  SceneRecord edited = base;
  edited.CubeTable.Size[0] = 2;
  ASSERT_TRUE(r.Keep(edited));
  ASSERT_TRUE(fs::exists(p));
  EXPECT_EQ(ReadSceneFile(p).value(), edited);
  const auto written = fs::last_write_time(p);
  ASSERT_TRUE(r.Keep(edited));  // the same scene again: the file is not rewritten
  EXPECT_EQ(fs::last_write_time(p), written);

  ASSERT_TRUE(r.Keep(base));  // back to the kept scene: the file goes
  EXPECT_FALSE(fs::exists(p));

  ASSERT_TRUE(r.Keep(edited));
  RecoveryFile next(p);
  auto taken = next.Take();
  ASSERT_TRUE(taken);
  EXPECT_EQ(*taken, edited);
  EXPECT_FALSE(fs::exists(p));
  EXPECT_FALSE(next.Take());

  // A file that is not a scene is removed and offers nothing.
  fs::create_directories(p.parent_path());
  std::ofstream(p) << "junk";
  EXPECT_FALSE(next.Take());
  EXPECT_FALSE(fs::exists(p));
}

TEST_F(RecoveryFileTest, WithoutAPathNothingHappensAndTooLongTextsAreReported) {
  RecoveryFile none;
  SceneRecord s;
  s.CubeTable.Size[0] = 1;
  EXPECT_TRUE(none.Keep(s));
  EXPECT_FALSE(none.Take());

  RecoveryFile r(dir / "recovery.3dx");
  r.SetBaseline(SceneRecord{});
  s.TextTable.Text[0] = std::string(103, 'a');
  EXPECT_EQ(r.Keep(s).error(), EncodeScene(s).error());
  EXPECT_FALSE(fs::exists(dir / "recovery.3dx"));
}

}  // namespace
