// Scene files on disk: Open and Save by name, trailing bytes, failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>

#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"

using namespace orvel;
using fakes::Bytes;
using fakes::Put;
namespace fs = std::filesystem;

namespace {

// Drives SceneFileSession and ReadSceneFile against real files in a folder that is made new for
// each test and removed after it. A typical test encodes a Sample, puts the bytes on disk, opens
// them through a session, edits the scene in memory and saves it, then compares raw bytes or
// decoded records. Open fills the caller's scene, flag and kind, while the session remembers the
// file for SaveToOpened, which is why that call follows a good Open; SaveAs takes its own path.
// Tests that lock or fill the disk do so once the old file is in place.
class SceneFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = fakes::FreshTestFolder("orvel-scene-file-"); }
  void TearDown() override { fs::remove_all(dir); }

  // The radius tells one sample from another when records are compared, and the Cyrillic text
  // makes each round trip cover text that is not ASCII.
  static SceneRecord Sample(float radius) {
    SceneRecord s;
    s.Signature = {'Z', 'V', 'N'};
    s.SphereTable.Radius[0] = radius;
    s.TextTable.Text[0] = "Текст";
    s.TextTable.Height[0] = 1;
    return s;
  }

  fs::path dir;
};

// The editor's reads never wait on a FIFO or a device: they are refused at once. The
// command-line tool's reads (FileKinds::Any) still take them.
TEST_F(SceneFileTest, TheEditorsReadsRefuseFifosAndDevicesWithoutWaiting) {
  const fs::path fifo = dir / "planted.3dx";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader of our own keeps the FIFO openable, so a read that would wait can be released.
  const int keep = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(keep, 0);
  // A read of the empty FIFO would wait for data, and a read of /dev/zero would never meet an end,
  // so both must be refused by their type.
  for (const fs::path& p : {fifo, fs::path("/dev/zero")}) {
    SCOPED_TRACE(p.string());
    // The read runs on its own thread so that a wait shows up as a failed check after five seconds
    // and does not hang the test run.
    auto read =
        std::async(std::launch::async, [p] { return ReadSceneFile(p, FileKinds::RegularOnly); });
    const bool done = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    EXPECT_TRUE(done) << "the read waits";
    if (!done) ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
    // Closing the last write end gives a waiting FIFO reader end of file. That has to come before
    // the wait below, and before the return, because a future from std::async blocks in its
    // destructor until its task ends.
    if (!done) {
      ::close(keep);
      read.wait();
      return;
    }
    auto r = read.get();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.fault().kind, FaultKind::kNotARegularFile);
  }
  // Opening through a session must give the same refusal as the direct read.
  SceneFileSession session;
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  EXPECT_EQ(session.Open(fifo, scene, open, kind).fault().kind, FaultKind::kNotARegularFile);
  ::close(keep);
}

}  // namespace

TEST_F(SceneFileTest, SaveAfterOpenWritesToTheOpenedFileKeepingTrailingBytes) {
  const fs::path p = dir / "a.3dx";
  auto bytes = EncodeScene(Sample(1)).value();
  // Four bytes past the record stand for data the codec does not know; a save must carry them
  // over.
  bytes.insert(bytes.end(), {1, 2, 3, 4});
  Put(p, bytes);

  SceneFileSession session;
  SceneRecord scene;
  int16_t open = 0;
  // Starts at a value other than 0, so the check below proves that Open set it.
  int32_t kind = 5;
  ASSERT_TRUE(session.Open(p, scene, open, kind));
  EXPECT_EQ(open, -1);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(scene, Sample(1));
  // The flag alone decides this: -1 after an Open means Save has a target, while 0 means it must
  // ask for a name.
  EXPECT_FALSE(SceneFileSession::SaveNeedsName(open));

  scene.SphereTable.Radius[0] = 7;
  ASSERT_TRUE(session.SaveToOpened(scene));
  auto after = Bytes(p);
  // The new record replaces the old one in place of being added to it, so the size stays at one
  // record plus the four extra bytes.
  ASSERT_EQ(after.size(), kRecordSize + 4);
  EXPECT_EQ(std::vector<uint8_t>(after.end() - 4, after.end()), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(ReadSceneFile(p).value(), scene);
}

TEST_F(SceneFileTest, SaveAsCreatesTheFileAndLeavesSceneFileOpenAlone) {
  SceneFileSession session;
  int16_t open = 0;
  EXPECT_TRUE(SceneFileSession::SaveNeedsName(open));
  ASSERT_TRUE(session.SaveAs(dir / "new.3dx", Sample(2)));
  // A new file has no tail to keep, so it is exactly the encoded record.
  EXPECT_EQ(Bytes(dir / "new.3dx"), EncodeScene(Sample(2)).value());
  // SaveAs is not given the flag, so the next Save still has to ask for a name.
  EXPECT_TRUE(SceneFileSession::SaveNeedsName(open));
  // A second Save under the same name replaces the file.
  ASSERT_TRUE(session.SaveAs(dir / "new.3dx", Sample(3)));
  EXPECT_EQ(ReadSceneFile(dir / "new.3dx").value(), Sample(3));
}

TEST_F(SceneFileTest, TextsOverTheLimitWriteNothing) {
  SceneRecord big = Sample(1);
  // The message counts both texts as encoded: five bytes for the Cyrillic word, one for each
  // letter, plus 100 makes 105. Counted in UTF-8 the word alone would take ten.
  big.TextTable.Text[1] = std::string(100, 'x');
  SceneFileSession session;
  auto st = session.SaveAs(dir / "big.3dx", big);
  EXPECT_FALSE(st);
  EXPECT_NE(st.error().find("105 bytes"), std::string::npos) << st.error();
  EXPECT_FALSE(fs::exists(dir / "big.3dx"));

  // Into an opened file: the file keeps its bytes.
  const fs::path p = dir / "keep.3dx";
  Put(p, EncodeScene(Sample(4)).value());
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  ASSERT_TRUE(session.Open(p, scene, open, kind));
  EXPECT_FALSE(session.SaveToOpened(big));
  EXPECT_EQ(Bytes(p), EncodeScene(Sample(4)).value());
}

TEST_F(SceneFileTest, FailedOpenChangesNothing) {
  auto good = EncodeScene(Sample(1)).value();
  // A cut-off record: the first 1000 bytes of one that runs past offset 17038.
  Put(dir / "short.3dx", std::vector<uint8_t>(good.begin(), good.begin() + 1000));
  auto bad = good;
  // Two 0xFF bytes make -1 as a signed 16-bit number in either byte order, so the file has its
  // full size and only the length is bad.
  bad[17037] = 0xFF;  // length -1
  bad[17038] = 0xFF;
  Put(dir / "badlen.3dx", bad);

  SceneFileSession session;
  for (const char* name : {"missing.3dx", "short.3dx", "badlen.3dx"}) {
    // The scene, flag and kind start with values a partly finished Open would disturb, so the
    // checks below catch any write made before the failure.
    SceneRecord scene = Sample(9);
    int16_t open = 0;
    int32_t kind = 3;
    auto st = session.Open(dir / name, scene, open, kind);
    EXPECT_FALSE(st) << name;
    EXPECT_FALSE(st.error().empty()) << name;
    EXPECT_EQ(scene, Sample(9)) << name;
    EXPECT_EQ(open, 0) << name;
    EXPECT_EQ(kind, 3) << name;
  }
  // A failed Open after a good one keeps the good file as the Save target.
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  // This session has had no good Open yet; the failure must not stop the next one from setting the
  // target.
  EXPECT_FALSE(session.Open(dir / "badlen.3dx", scene, open, kind));
  Put(dir / "good.3dx", good);
  ASSERT_TRUE(session.Open(dir / "good.3dx", scene, open, kind));
  EXPECT_FALSE(session.Open(dir / "missing.3dx", scene, open, kind));
  // The scene still holds what good.3dx gave, as the failed Open left it alone.
  scene.SphereTable.Radius[0] = 5;
  ASSERT_TRUE(session.SaveToOpened(scene));
  EXPECT_EQ(ReadSceneFile(dir / "good.3dx").value().SphereTable.Radius[0], 5);
}

TEST_F(SceneFileTest, SaveFailureReportsTheSystemText) {
  SceneFileSession session;
  auto st = session.SaveAs(dir, Sample(1));  // a folder cannot be written as a file
  EXPECT_FALSE(st);
  EXPECT_EQ(st.error(), std::generic_category().message(EISDIR));
  // Missing parent folders are not created, so the save ends with ENOENT.
  auto st2 = session.SaveAs(dir / "no" / "such" / "x.3dx", Sample(1));
  EXPECT_EQ(st2.error(), std::generic_category().message(ENOENT));
}

TEST_F(SceneFileTest, ReadOnlyFileOpensAndSaveIntoItFails) {
  const fs::path p = dir / "ro.3dx";
  Put(p, EncodeScene(Sample(1)).value());
  // Locked only after Put, which has to write the file first.
  fakes::Unwritable locked(p);
  if (!locked.ok) GTEST_SKIP() << "no way to make a file unwritable here";
  SceneFileSession session;
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  ASSERT_TRUE(session.Open(p, scene, open, kind));
  EXPECT_EQ(scene, Sample(1));
  EXPECT_EQ(open, -1);
  auto st = session.SaveToOpened(Sample(2));
  EXPECT_FALSE(st);
  // The helper supplies the expected errno, since it depends on how the file was made unwritable.
  EXPECT_EQ(st.error(), std::generic_category().message(locked.Errno()));
  EXPECT_EQ(ReadSceneFile(p).value(), Sample(1));
}

// Save after Open goes to the opened name as it is at Save time, whatever happened to the
// file since Open.
TEST_F(SceneFileTest, SaveAfterOpenReachesTheNamedFile) {
  // The changes are plain function pointers, so their lambdas can capture nothing and get the
  // folder as an argument.
  struct Case {
    const char* what;
    void (*change)(const fs::path& dir);  // done between Open and Save
    std::vector<uint8_t> tail;            // what the named file has after the record then
  } cases[] = {
      {"deleted", [](const fs::path& d) { fs::remove(d / "b.3dx"); }, {}},
      {"renamed away", [](const fs::path& d) { fs::rename(d / "b.3dx", d / "b-old.3dx"); }, {}},
      {"replaced by rename",
       [](const fs::path& d) {
         // An empty scene with a tail of its own: after the save its record must be gone and its
         // 9, 8 kept, with no trace of the opened file's 1, 2, 3, 4.
         auto other = EncodeScene(SceneRecord{}).value();
         other.insert(other.end(), {9, 8});
         fakes::Put(d / "other", other);
         fs::rename(d / "other", d / "b.3dx");
       },
       {9, 8}},
      {"made a link to a file elsewhere",
       [](const fs::path& d) {
         fs::create_directories(d / "real");
         fs::rename(d / "b.3dx", d / "real" / "b.3dx");
         // The target is relative to the link's own folder. The save must write through the link,
         // which is why the tail expected is that of the moved file.
         fs::create_symlink("real/b.3dx", d / "b.3dx");
       },
       {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Earlier cases leave renamed files, links and folders behind, so each one starts from an
    // empty folder.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path p = dir / "b.3dx";
    auto first = EncodeScene(Sample(1)).value();
    first.insert(first.end(), {1, 2, 3, 4});
    Put(p, first);

    SceneFileSession session;
    SceneRecord scene;
    int16_t open = 0;
    int32_t kind = 0;
    ASSERT_TRUE(session.Open(p, scene, open, kind));
    c.change(dir);
    scene.SphereTable.Radius[0] = 6;
    ASSERT_TRUE(session.SaveToOpened(scene));

    auto expected = EncodeScene(scene).value();
    // The tail comes from the file under the name at Save time, not from what Open read: a deleted
    // file gives the record alone.
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Bytes(p), expected);
    // The file that was moved away is no longer the target and must keep the bytes it had at Open.
    if (fs::exists(dir / "b-old.3dx")) {
      EXPECT_EQ(Bytes(dir / "b-old.3dx"), first);
    }
    for (const auto& name : fakes::Listing(dir)) EXPECT_EQ(name.find(".tmp"), std::string::npos);
  }
}

TEST_F(SceneFileTest, FailedSaveLeavesTheFileByteForByte) {
  const fs::path p = dir / "a.3dx";
  auto old = EncodeScene(Sample(1)).value();
  old.insert(old.end(), {5, 6});
  for (fakes::FailAt at : fakes::kEveryFailure) {
    SCOPED_TRACE(fakes::Name(at));
    Put(p, old);
    SceneFileSession session;
    SceneRecord scene;
    int16_t open = 0;
    int32_t kind = 0;
    ASSERT_TRUE(session.Open(p, scene, open, kind));
    scene.SphereTable.Radius[0] = 8;
    const SceneRecord before = scene;
    // Put in place after Put and Open, so that only the saves meet the failure.
    ScopedFileOps failing(fakes::FailingOps(at));
    // The list is built in full before the loop body runs, so all three saves have been tried by
    // the first check: into the opened file, over it by name, and to a new name.
    for (Status st : {session.SaveToOpened(scene), session.SaveAs(p, scene),
                      session.SaveAs(dir / "new.3dx", scene)}) {
      EXPECT_EQ(st.error(), std::generic_category().message(fakes::InjectedErrno(at)));
    }
    EXPECT_TRUE(scene == before);
    EXPECT_EQ(Bytes(p), old);
    // Neither a temporary file nor a partial new.3dx may remain.
    EXPECT_EQ(fakes::Listing(dir), std::vector<std::string>{"a.3dx"});
  }
}

TEST_F(SceneFileTest, SaveIntoAFolderWithoutWriteAccessFails) {
  const fs::path p = dir / "a.3dx";
  Put(p, EncodeScene(Sample(1)).value());
  SceneFileSession session;
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  ASSERT_TRUE(session.Open(p, scene, open, kind));
  // Only the folder is locked, not a.3dx, yet saving over that file must fail too: replacing it
  // needs write access to the folder.
  fakes::Unwritable locked(dir);
  ASSERT_TRUE(locked.ok);
  EXPECT_EQ(session.SaveToOpened(Sample(2)).error(),
            std::generic_category().message(locked.Errno()));
  EXPECT_EQ(session.SaveAs(dir / "b.3dx", Sample(2)).error(),
            std::generic_category().message(locked.Errno()));
  EXPECT_EQ(Bytes(p), EncodeScene(Sample(1)).value());
  EXPECT_EQ(fakes::Listing(dir), std::vector<std::string>{"a.3dx"});
}

TEST_F(SceneFileTest, SaveOnAFullDiskLeavesTheOldScene) {
  fakes::SmallDisk disk(dir / "disk", 128);
  if (!disk.ok) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const fs::path p = dir / "disk" / "a.3dx";
  Put(p, EncodeScene(Sample(1)).value());
  // Filled after the old scene is stored, so that the scene exists but there is no room to write
  // another one beside it.
  disk.Fill(4096);
  SceneFileSession session;
  SceneRecord scene;
  int16_t open = 0;
  int32_t kind = 0;
  ASSERT_TRUE(session.Open(p, scene, open, kind));
  EXPECT_EQ(session.SaveToOpened(Sample(2)).error(), std::generic_category().message(ENOSPC));
  EXPECT_EQ(session.SaveAs(dir / "disk" / "b.3dx", Sample(2)).error(),
            std::generic_category().message(ENOSPC));
  EXPECT_EQ(Bytes(p), EncodeScene(Sample(1)).value());
  // The filler is the helper's own file; nothing half-written may stand next to it.
  EXPECT_EQ(fakes::Listing(dir / "disk"), (std::vector<std::string>{"a.3dx", "filler"}));
}
