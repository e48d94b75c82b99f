// The recovery files: one per running editor, locked while it runs, written only for a
// scene that differs from the kept one, offered to a later start only once their editor is
// gone, and kept until the answer makes them unneeded.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "scene/AtomicWrite.h"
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
    base.Signature = {'Z', 'V', 'N'};
  }
  void TearDown() override { fs::remove_all(dir); }

  SceneRecord Edited(float size) const {
    SceneRecord s = base;
    s.CubeTable.Size[0] = size;
    return s;
  }
  // The record files in the data folder.
  std::vector<fs::path> Records() const {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir / "data", ec))
      if (IsRecoveryName(e.path().filename().string())) out.push_back(e.path());
    return out;
  }
  // An editor with unsaved work that then ends without removing its file.
  fs::path LeaveRecord(float size, fs::file_time_type when) {
    RecoveryFile r(dir / "data");
    r.SetBaseline(base);
    EXPECT_TRUE(r.Keep(Edited(size), {}));
    const fs::path p = r.Path();
    fs::last_write_time(p, when);
    return p;
  }

  fs::path dir;
  SceneRecord base;
};

TEST_F(RecoveryFileTest, KeepsOnlyChangesWithTheScenesFileBesideTheRecord) {
  RecoveryFile r(dir / "data");  // the folder is made when needed
  r.SetBaseline(base);
  ASSERT_TRUE(r.Keep(base, {}));
  EXPECT_TRUE(Records().empty());  // nothing changed

  ASSERT_TRUE(r.Keep(Edited(2), "/home/u/scenes/a.3dx"));
  ASSERT_EQ(Records().size(), 1u);
  const fs::path p = r.Path();
  EXPECT_EQ(ReadSceneFile(p).value(), Edited(2));  // still a scene file to any reader
  auto read = ReadRecoveryFile(p);
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value().scene, Edited(2));
  EXPECT_EQ(read.value().scenePath, "/home/u/scenes/a.3dx");
  const auto written = fs::last_write_time(p);
  ASSERT_TRUE(r.Keep(Edited(2), "/home/u/scenes/a.3dx"));  // the same: not rewritten
  EXPECT_EQ(fs::last_write_time(p), written);

  ASSERT_TRUE(r.Keep(base, "/home/u/scenes/a.3dx"));  // back to the kept scene: it goes
  EXPECT_TRUE(Records().empty());
}

// The scene's file and its stamp ride after the record; a record without them (an older
// file) reads with neither.
TEST_F(RecoveryFileTest, TheFilesPathAndStampRideAfterTheRecord) {
  const FileStamp stamp{7, 1234567, 28053, 1700000000, 999999999};
  const struct {
    fs::path path;
    std::optional<FileStamp> stamp;
  } cases[] = {{"/a/b.3dx", stamp}, {"/a/b.3dx", std::nullopt}, {"", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    auto bytes = EncodeRecovery(Edited(3), c.path, c.stamp);
    ASSERT_TRUE(bytes);
    auto back = DecodeRecovery(bytes.value());
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back.value().scene, Edited(3));
    EXPECT_EQ(back.value().scenePath, c.path);
    EXPECT_EQ(back.value().sceneStamp, c.stamp);
  }
  RecoveryFile r(dir / "data");
  r.SetBaseline(base);
  ASSERT_TRUE(r.Keep(Edited(4), "/a/b.3dx", stamp));
  EXPECT_EQ(ReadRecoveryFile(r.Path()).value().sceneStamp, stamp);
}

TEST_F(RecoveryFileTest, ALiveEditorsFileIsNeverOfferedOrTouched) {
  auto a = std::make_unique<RecoveryFile>(dir / "data");
  a->SetBaseline(base);
  ASSERT_TRUE(a->Keep(Edited(3), {}));
  const fs::path aPath = a->Path();

  RecoveryFile b(dir / "data");
  EXPECT_FALSE(b.OfferNewest());
  EXPECT_TRUE(fs::exists(aPath));
  EXPECT_TRUE(fs::exists(LockPathOf(aPath)));
  // Its own, later write is another file: two editors keep two scenes.
  b.SetBaseline(base);
  ASSERT_TRUE(b.Keep(Edited(4), {}));
  EXPECT_NE(b.Path(), aPath);
  EXPECT_EQ(Records().size(), 2u);

  a.reset();  // editor A ends; its unsaved scene stays
  ASSERT_TRUE(fs::exists(aPath));
  RecoveryFile c(dir / "data");
  auto offered = c.OfferNewest();
  ASSERT_TRUE(offered);  // A's, not B's: B still runs
  EXPECT_EQ(offered->scene, Edited(3));
  EXPECT_EQ(c.OfferedPath(), aPath);
}

TEST_F(RecoveryFileTest, NewestFirstOnePerStartAndNoRemovesOnlyTheOneAsked) {
  const auto now = fs::file_time_type::clock::now();
  const fs::path older = LeaveRecord(5, now - std::chrono::hours(2));
  const fs::path newer = LeaveRecord(6, now - std::chrono::hours(1));
  {
    RecoveryFile start(dir / "data");
    auto offered = start.OfferNewest();
    ASSERT_TRUE(offered);
    EXPECT_EQ(offered->scene, Edited(6));
    EXPECT_FALSE(start.OfferNewest());  // one question a start
    start.Decline();
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(older));
  }
  RecoveryFile next(dir / "data");
  auto offered = next.OfferNewest();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->scene, Edited(5));
}

// While the question shows the file stays; an end then leaves it for the next start, and
// another start meanwhile does not offer it twice.
TEST_F(RecoveryFileTest, TheOfferedFileStaysUntilAnswered) {
  const fs::path p = LeaveRecord(7, fs::file_time_type::clock::now());
  {
    RecoveryFile asking(dir / "data");
    ASSERT_TRUE(asking.OfferNewest());
    RecoveryFile other(dir / "data");
    EXPECT_FALSE(other.OfferNewest());
    EXPECT_TRUE(fs::exists(p));
  }  // ended without an answer
  ASSERT_TRUE(fs::exists(p));
  RecoveryFile again(dir / "data");
  auto offered = again.OfferNewest();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->scene, Edited(7));
}

// After "Да" the file is the run's own: it stays, is refreshed, and goes once the scene is
// at its baseline (saved, or unchanged from its file).
TEST_F(RecoveryFileTest, AnAcceptedFileLivesUntilTheSceneIsSafe) {
  const fs::path p = LeaveRecord(8, fs::file_time_type::clock::now());
  RecoveryFile r(dir / "data");
  auto offered = r.OfferNewest();
  ASSERT_TRUE(offered);
  r.ClearBaseline();
  r.Accept();
  EXPECT_EQ(r.Path(), p);
  ASSERT_TRUE(r.Keep(offered->scene, {}));
  ASSERT_TRUE(fs::exists(p));
  ASSERT_TRUE(r.Keep(Edited(9), "/x/y.3dx"));
  EXPECT_EQ(ReadRecoveryFile(p).value().scene, Edited(9));
  EXPECT_EQ(Records().size(), 1u);
  // Another start meanwhile leaves it alone: it is held again.
  {
    RecoveryFile other(dir / "data");
    EXPECT_FALSE(other.OfferNewest());
  }
  r.SetBaseline(Edited(9));  // saved
  ASSERT_TRUE(r.Keep(Edited(9), "/x/y.3dx"));
  EXPECT_FALSE(fs::exists(p));
}

TEST_F(RecoveryFileTest, TheCrashWriteLeavesTheLastPreparedScene) {
  RecoveryFile r(dir / "data");
  r.SetBaseline(base);
  r.Prepare(Edited(10), "/s/a.3dx");
  ASSERT_FALSE(r.Path().empty());
  EXPECT_FALSE(fs::exists(r.Path()));  // prepared, not written
  WritePreparedRecovery();
  auto read = ReadRecoveryFile(r.Path());
  ASSERT_TRUE(read) << read.error();
  EXPECT_EQ(read.value().scene, Edited(10));
  EXPECT_EQ(read.value().scenePath, "/s/a.3dx");
  // A planted link at the temporary name is not followed.
  const fs::path victim = dir / "victim";
  std::ofstream(victim) << "mine";
  const fs::path temp =
      r.Path().parent_path() / ("." + r.Path().filename().string() + ".crash.tmp");
  fs::create_symlink(victim, temp);
  r.Prepare(Edited(11), {});
  WritePreparedRecovery();
  EXPECT_EQ(ReadRecoveryFile(r.Path()).value().scene, Edited(11));
  std::ifstream in(victim);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "mine");
  // Back at the baseline: a crash removes the record.
  r.Prepare(base, {});
  WritePreparedRecovery();
  EXPECT_FALSE(fs::exists(r.Path()));
}

// Where the own file cannot be written, the crash write goes to the second places in turn:
// the runtime folder (made when missing), else beside the scene's file.
TEST_F(RecoveryFileTest, TheCrashWriteFallsBackToTheSecondPlaces) {
  const struct {
    const char* why;
    bool runtime;        // a second folder is given
    bool runtimeBroken;  // it cannot be made
    const char* expect;  // "runtime", "beside" or "none"
  } cases[] = {
      {"runtime folder", true, false, "runtime"},
      {"runtime folder broken", true, true, "beside"},
      {"no runtime folder", false, false, "beside"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "not-a-folder") << "x";
    // A data folder that cannot be made: its parent is a file.
    RecoveryFile r(dir / "not-a-folder" / "data");
    const fs::path run = c.runtimeBroken ? dir / "not-a-folder" / "run" : dir / "run";
    if (c.runtime) r.AlsoOfferFrom(run);
    r.SetBaseline(base);
    const fs::path scene = dir / "scenes" / "s.3dx";
    r.Prepare(Edited(21), scene);
    EXPECT_TRUE(r.Path().empty());
    WritePreparedRecovery();
    const fs::path runtimeRecord = run / ("recovery-" + std::to_string(::getpid()) + ".3dx");
    const fs::path beside = dir / "scenes" / ".s.3dx.recovery.3dx";
    EXPECT_EQ(r.SecondPlaces(scene).front(), c.runtime ? runtimeRecord : beside);
    const fs::path expected = std::string(c.expect) == "runtime" ? runtimeRecord : beside;
    auto read = ReadRecoveryFile(expected);
    ASSERT_TRUE(read) << read.error();
    EXPECT_EQ(read.value().scene, Edited(21));
    EXPECT_EQ(read.value().scenePath, scene);
    if (expected == runtimeRecord) {
      EXPECT_FALSE(fs::exists(beside));
    }
  }
  // Back at the baseline, a crash writes nothing anywhere.
  fs::remove_all(dir);
  fs::create_directories(dir);
  RecoveryFile r(dir / "data");
  r.AlsoOfferFrom(dir / "run");
  r.SetBaseline(base);
  r.Prepare(base, {});
  WritePreparedRecovery();
  EXPECT_FALSE(fs::exists(dir / "run"));
  EXPECT_FALSE(fs::exists(dir / "data"));
}

TEST_F(RecoveryFileTest, ALinkPlantedAtTheNameIsReplacedNotFollowed) {
  RecoveryFile r(dir / "data");
  r.SetBaseline(base);
  ASSERT_TRUE(r.Keep(Edited(12), {}));
  const fs::path victim = dir / "victim.3dx";
  ASSERT_TRUE(WriteSceneFile(victim, base));
  fs::remove(r.Path());
  fs::create_symlink(victim, r.Path());
  ASSERT_TRUE(r.Keep(Edited(13), {}));
  EXPECT_FALSE(fs::is_symlink(r.Path()));
  EXPECT_EQ(ReadSceneFile(r.Path()).value(), Edited(13));
  EXPECT_EQ(ReadSceneFile(victim).value(), base);
  // Nor is one read: a link at a record's name offers nothing.
  fs::remove(r.Path());
  fs::create_symlink(victim, dir / "data" / "recovery-linked.3dx");
  RecoveryFile next(dir / "data");
  EXPECT_FALSE(next.OfferNewest());
  EXPECT_TRUE(fs::exists(victim));
}

TEST_F(RecoveryFileTest, FifosJunkAndOlderNamesAtStart) {
  fs::create_directories(dir / "data");
  // A FIFO is refused unread (opening it for reading would wait for a writer).
  ASSERT_EQ(::mkfifo((dir / "data" / "recovery-fifo.3dx").c_str(), 0600), 0);
  EXPECT_EQ(ReadRecoveryFile(dir / "data" / "recovery-fifo.3dx").fault().kind,
            FaultKind::kNotARegularFile);
  std::ofstream(dir / "data" / "recovery-junk.3dx") << "junk";
  ASSERT_TRUE(WriteSceneFile(dir / "data" / "recovery.3dx", Edited(14)));  // one lock-less name
  std::ofstream(dir / "data" / "recovery-gone.lock");  // a lock file left without a record
  fs::last_write_time(dir / "data" / "recovery-junk.3dx",
                      fs::file_time_type::clock::now() + std::chrono::hours(1));
  RecoveryFile r(dir / "data");
  auto offered = r.OfferNewest();
  ASSERT_TRUE(offered);
  EXPECT_EQ(offered->scene, Edited(14));
  EXPECT_TRUE(offered->scenePath.empty());
  EXPECT_FALSE(fs::exists(dir / "data" / "recovery-junk.3dx"));  // nothing to restore
  EXPECT_FALSE(fs::exists(dir / "data" / "recovery-gone.lock"));
  EXPECT_TRUE(fs::exists(dir / "data" / "recovery-fifo.3dx"));
}

TEST_F(RecoveryFileTest, WithoutAFolderNothingHappensAndTooLongTextsAreReported) {
  RecoveryFile none;
  EXPECT_TRUE(none.Keep(Edited(1), {}));
  EXPECT_FALSE(none.OfferNewest());

  RecoveryFile r(dir / "data");
  r.SetBaseline(SceneRecord{});
  SceneRecord s;
  s.TextTable.Text[0] = std::string(103, 'a');
  EXPECT_EQ(r.Keep(s, {}).error(), EncodeScene(s).error());
  EXPECT_TRUE(Records().empty());
}

}  // namespace
