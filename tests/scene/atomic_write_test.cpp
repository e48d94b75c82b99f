// Whole-file replacement: what the target and its folder hold after each way a write can
// go, including failures injected into each system call and a real full disk.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <thread>

#include "scene/AtomicWrite.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/TestFolder.h"

using namespace orvel;
using namespace orvel::fakes;
namespace fs = std::filesystem;

namespace {

std::string Text(int err) { return std::generic_category().message(err); }

class AtomicWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = orvel::fakes::FreshTestFolder("orvel-atomic-"); }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  fs::path dir;
  const std::vector<uint8_t> oldBytes = std::vector<uint8_t>(5000, 'o');
  const std::vector<uint8_t> newBytes = std::vector<uint8_t>(3000, 'n');
};

TEST_F(AtomicWriteTest, EachFailingCallLeavesTheOldFileAndNoTemporary) {
  for (const bool existed : {true, false}) {
    for (FailAt at : kEveryFailure) {
      SCOPED_TRACE(std::string(Name(at)) + (existed ? ", file existed" : ", new file"));
      const fs::path t = dir / "t.bin";
      // Each case starts from a known state, as the one before may have left its file here.
      fs::remove(t);
      if (existed) Put(t, oldBytes);
      Status st = Status::Ok();
      {
        // The faults last only for this block, so the checks below read the file and folder
        // through the real calls.
        ScopedFileOps failing(FailingOps(at));
        st = WriteFileAtomically(t, newBytes);
      }
      ASSERT_FALSE(st);
      EXPECT_EQ(st.error(), Text(InjectedErrno(at)));
      if (existed) {
        EXPECT_EQ(Bytes(t), oldBytes);
        // Comparing the whole listing finds a leftover temporary whatever its name is.
        EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});
      } else {
        EXPECT_TRUE(Listing(dir).empty());
      }
    }
  }
  // The real calls are back afterwards.
  ASSERT_TRUE(WriteFileAtomically(dir / "t.bin", newBytes));
  EXPECT_EQ(Bytes(dir / "t.bin"), newBytes);
}

// Bytes made while they are written reach the file whole; a fill that fails, by its own
// fault or by a failed write, leaves the old file and no temporary.
TEST_F(AtomicWriteTest, AFillWritesItsPiecesAndAFailedOneLeavesTheOldFile) {
  const fs::path t = dir / "t.bin";
  Put(t, oldBytes);
  ASSERT_TRUE(WriteFileAtomically(t, [](const ByteWrite& write) {
    const std::vector<uint8_t> piece(1000, 'n');
    for (int i = 0; i < 3; ++i)
      if (!write(piece)) return Status::Fail(Fault::System(EIO));
    return Status::Ok();
  }));
  EXPECT_EQ(Bytes(t), newBytes);
  Put(t, oldBytes);
  const Status own = WriteFileAtomically(t, [](const ByteWrite& write) {
    (void)write(std::vector<uint8_t>(10, 'n'));
    return Status::Fail(Fault::Of(FaultKind::kCancelled));
  });
  ASSERT_FALSE(own);
  EXPECT_EQ(own.fault().kind, FaultKind::kCancelled);
  EXPECT_EQ(Bytes(t), oldBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});
  Status failed = Status::Ok();
  {
    ScopedFileOps failing(FailingOps(FailAt::Write));
    failed = WriteFileAtomically(t, [](const ByteWrite& write) {
      return write(std::vector<uint8_t>(10, 'n')) ? Status::Ok() : Status::Fail("ignored");
    });
  }
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), Text(InjectedErrno(FailAt::Write)));
  EXPECT_EQ(Bytes(t), oldBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});
}

TEST_F(AtomicWriteTest, ReplacesWholeKeepingPermissionBits) {
  const fs::path t = dir / "t.bin";
  Put(t, oldBytes);
  // 0640 differs from the 0644 that a new file gets under the usual umask, so a match below means
  // the bits were carried over.
  ASSERT_EQ(::chmod(t.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomically(t, newBytes));
  EXPECT_EQ(Bytes(t), newBytes);  // shorter than before: no tail of the old file
  struct stat st {};
  ASSERT_EQ(::stat(t.c_str(), &st), 0);
  // The mask drops the file type but keeps the set-id and sticky bits along with the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});

  // A new file gets the usual mode under the umask.
  const mode_t mask = ::umask(022);
  ASSERT_TRUE(WriteFileAtomically(dir / "fresh.bin", newBytes));
  ::umask(mask);
  ASSERT_EQ(::stat((dir / "fresh.bin").c_str(), &st), 0);
  // 0666 without the bits of umask 022 is 0644. A temporary made with private 0600 permissions
  // must therefore not pass them on to the new file.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST_F(AtomicWriteTest, ANameOfTheLongestLengthIsWritten) {
  // 255 bytes is the usual limit for one name on Linux, so a temporary named by adding to the
  // target's name would be too long to create.
  const fs::path t = dir / std::string(255, 'n');
  Put(t, oldBytes);
  ASSERT_TRUE(WriteFileAtomically(t, newBytes));
  EXPECT_EQ(Bytes(t), newBytes);
  EXPECT_EQ(Listing(dir).size(), 1u);
}

TEST_F(AtomicWriteTest, KeepsTheOldTailWhenAsked) {
  const fs::path t = dir / "t.bin";
  std::vector<uint8_t> old = oldBytes;
  old.insert(old.end(), {1, 2, 3});
  Put(t, old);
  AtomicWriteOptions keep;
  // Bytes of the old file from offset 5000 on are kept behind the new ones: 5000 of 'h', then 1,
  // 2, 3, which makes 5003 bytes.
  keep.keepTailFrom = oldBytes.size();
  std::vector<uint8_t> head(oldBytes.size(), 'h');
  ASSERT_TRUE(WriteFileAtomically(t, head, keep));
  std::vector<uint8_t> expected = head;
  expected.insert(expected.end(), {1, 2, 3});
  EXPECT_EQ(Bytes(t), expected);
  // No tail to keep from a missing or shorter file.
  ASSERT_TRUE(WriteFileAtomically(dir / "new.bin", head, keep));
  EXPECT_EQ(Bytes(dir / "new.bin"), head);
}

TEST_F(AtomicWriteTest, SymbolicLinksStayAndTheirTargetsAreReplaced) {
  fs::create_directories(dir / "real");
  Put(dir / "real" / "file.bin", oldBytes);
  // A relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("real/file.bin", dir / "link.bin");        // relative
  fs::create_symlink(dir / "link.bin", dir / "chain.bin");      // a link to the link
  fs::create_symlink("real/absent.bin", dir / "dangling.bin");  // nothing there yet

  struct Case {
    const char* link;
    fs::path target;
  } cases[] = {{"link.bin", dir / "real" / "file.bin"},
               {"chain.bin", dir / "real" / "file.bin"},
               {"dangling.bin", dir / "real" / "absent.bin"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The content is the first letter of the link's name. The first two links lead to the same
    // file, so 'c' after 'l' proves that the second write arrived too.
    const std::vector<uint8_t> bytes(100, static_cast<uint8_t>(c.link[0]));
    ASSERT_TRUE(WriteFileAtomically(dir / c.link, bytes));
    EXPECT_TRUE(fs::is_symlink(dir / c.link));
    EXPECT_EQ(Bytes(c.target), bytes);
    EXPECT_EQ(WriteTarget(dir / c.link).value(), c.target);
  }
  // Exactly two names: the dangling link's target was created, and no temporary stayed in the
  // folder the links lead to.
  EXPECT_EQ(Listing(dir / "real"), (std::vector<std::string>{"absent.bin", "file.bin"}));

  // A link to itself never reaches a file, so the write must report the system's loop error.
  fs::create_symlink("loop.bin", dir / "loop.bin");
  EXPECT_EQ(WriteFileAtomically(dir / "loop.bin", newBytes).error(), Text(ELOOP));
}

TEST_F(AtomicWriteTest, DevicesAndFifosAreWrittenIntoOnlyWhenAllowed) {
  AtomicWriteOptions into;
  into.writeIntoDevices = true;
  EXPECT_TRUE(WriteFileAtomically("/dev/null", newBytes, into));
  EXPECT_EQ(WriteFileAtomically("/dev/null", newBytes).fault().kind, FaultKind::kNotARegularFile);
  struct stat st {};
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));

  const fs::path fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::vector<uint8_t> got;
  std::thread reader([&] { got = Bytes(fifo); });
  const Status written = WriteFileAtomically(fifo, newBytes, into);
  reader.join();
  EXPECT_TRUE(written) << written.error();
  EXPECT_EQ(got, newBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"pipe"});
  EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
}

TEST_F(AtomicWriteTest, InPlaceRewritesAnExistingFileThroughItsInode) {
  AtomicWriteOptions inPlace;
  inPlace.writeInPlace = true;
  const fs::path t = dir / "out.png";
  Put(t, oldBytes);  // longer than the new bytes: the rest must go
  struct stat before {};
  ASSERT_EQ(::stat(t.c_str(), &before), 0);
  ASSERT_TRUE(WriteFileAtomically(t, newBytes, inPlace));
  struct stat after {};
  ASSERT_EQ(::stat(t.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Bytes(t), newBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"out.png"});

  // A missing file is made by rename as ever; a link's target is rewritten in place.
  const fs::path fresh = dir / "fresh.png";
  ASSERT_TRUE(WriteFileAtomically(fresh, newBytes, inPlace));
  EXPECT_EQ(Bytes(fresh), newBytes);
  fs::create_symlink("out.png", dir / "link.png");
  ASSERT_TRUE(WriteFileAtomically(dir / "link.png", oldBytes, inPlace));
  EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
  ASSERT_EQ(::stat(t.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(Bytes(t), oldBytes);

  // Without the option the same file gets a new inode.
  ASSERT_TRUE(WriteFileAtomically(t, newBytes));
  ASSERT_EQ(::stat(t.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);
}

TEST_F(AtomicWriteTest, AFolderIsRefused) {
  fs::create_directories(dir / "sub");
  EXPECT_EQ(WriteFileAtomically(dir / "sub", newBytes).error(), Text(EISDIR));
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

TEST_F(AtomicWriteTest, UnwritableFileOrFolderFailsWithTheSystemText) {
  const fs::path t = dir / "t.bin";
  Put(t, oldBytes);
  {
    Unwritable locked(t);
    if (!locked.ok) GTEST_SKIP() << "no way to make a file unwritable here";
    EXPECT_EQ(WriteFileAtomically(t, newBytes).error(), Text(locked.Errno()));
  }
  EXPECT_EQ(Bytes(t), oldBytes);
  {
    // Here the file itself is not locked. Replacing it still needs a new entry in the folder, so
    // the existing and the new name must fail alike.
    Unwritable locked(dir);
    ASSERT_TRUE(locked.ok);
    EXPECT_EQ(WriteFileAtomically(t, newBytes).error(), Text(locked.Errno()));
    EXPECT_EQ(WriteFileAtomically(dir / "new.bin", newBytes).error(), Text(locked.Errno()));
  }
  EXPECT_EQ(Bytes(t), oldBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});
}

TEST_F(AtomicWriteTest, AFullDiskLeavesTheOldFile) {
  SmallDisk disk(dir / "disk", 64);
  if (!disk.ok) GTEST_SKIP() << "cannot mount a small tmpfs here";
  const fs::path t = dir / "disk" / "t.bin";
  Put(t, oldBytes);
  // The old file is written first, while there is room. The filling then has to leave too little
  // space for the 16384 new bytes.
  disk.Fill(1024);
  const std::vector<uint8_t> big(16384, 'b');
  EXPECT_EQ(WriteFileAtomically(t, big).error(), Text(ENOSPC));
  EXPECT_EQ(Bytes(t), oldBytes);
  EXPECT_EQ(Listing(dir / "disk"), (std::vector<std::string>{"filler", "t.bin"}));
}

TEST_F(AtomicWriteTest, AFileSizeLimitLeavesTheOldFile) {
  const fs::path t = dir / "t.bin";
  Put(t, oldBytes);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over the size limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write returns EFBIG instead.
  auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again without privileges. At 1000 bytes
  // the limit stops the 3000-byte write partway.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const Status st = WriteFileAtomically(t, newBytes);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  // Checked only after the limit and the handler are back, so the checks and their output run
  // under normal conditions.
  EXPECT_EQ(st.error(), Text(EFBIG));
  EXPECT_EQ(Bytes(t), oldBytes);
  EXPECT_EQ(Listing(dir), std::vector<std::string>{"t.bin"});
}

// A writer killed half-way leaves its temporary file; the next successful write of the
// same target removes it once its writer is gone, and leaves a live writer's file, a
// fresh one and other targets' files alone.
TEST_F(AtomicWriteTest, TemporaryFilesOfKilledWritersGoWithTheNextWrite) {
  auto B = [](const char* text) { return std::vector<uint8_t>(text, text + std::strlen(text)); };
  const fs::path target = dir / "a.3dx";
  ASSERT_TRUE(WriteFileAtomically(target, B("old")));
  std::vector<fs::path> killed;
  for (int i = 0; i < 3; ++i) {
    const pid_t child = ::fork();
    if (child == 0) {
      // A write that never finishes: the child waits inside it until it is killed.
      FileOps ops = SystemFileOps();
      ops.write = [](int, const void*, size_t) -> ssize_t {
        for (;;) ::pause();
      };
      ScopedFileOps scoped(ops);
      (void)WriteFileAtomically(target, B("new"));
      ::_exit(0);
    }
    ASSERT_GT(child, 0);
    // Its temporary file shows up; then the writer is killed.
    std::vector<std::string> names;
    for (int wait = 0; wait < 500 && names.size() < killed.size() + 2; ++wait) {
      names = fakes::Listing(dir);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(names.size(), killed.size() + 2) << "no temporary file";
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    for (const std::string& n : names)
      if (n != "a.3dx" && std::find(killed.begin(), killed.end(), dir / n) == killed.end())
        killed.push_back(dir / n);
  }
  ASSERT_EQ(killed.size(), 3u);
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const fs::path& p : killed) fs::last_write_time(p, old);
  // A live writer's file (locked), a fresh left file, and another target's left file.
  const fs::path live = dir / ".a.3dx.111111.tmp", fresh = dir / ".a.3dx.222222.tmp",
                 other = dir / ".b.3dx.333333.tmp";
  for (const fs::path& p : {live, fresh, other}) fakes::Put(p, B("x"));
  fs::last_write_time(live, old);
  fs::last_write_time(other, old);
  const int held = ::open(live.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(target, B("newer")));
  for (const fs::path& p : killed) EXPECT_FALSE(fs::exists(p)) << p;
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_EQ(fakes::Bytes(target), B("newer"));
  ::close(held);
}

}  // namespace

namespace {

// --- Several files as one -------------------------------------------------------------------

// The n-th call of one kind fails (counted from 1); the others are the real calls.
int g_callsLeft = 0;
int CountDown() { return --g_callsLeft; }
FileOps FailingCall(FailAt at, int nth) {
  g_callsLeft = nth;
  FileOps ops = SystemFileOps();
  switch (at) {
    case FailAt::Open:
      ops.open = [](const char* p, int f, mode_t m) {
        return CountDown() == 0 ? (errno = EMFILE, -1) : ::open(p, f, m);
      };
      break;
    case FailAt::Write:
      ops.write = [](int fd, const void* d, size_t n) -> ssize_t {
        return CountDown() == 0 ? (errno = ENOSPC, -1) : ::write(fd, d, n);
      };
      break;
    case FailAt::Fsync:
      ops.fsync = [](int fd) { return CountDown() == 0 ? (errno = EIO, -1) : ::fsync(fd); };
      break;
    case FailAt::Rename:
      // Both ways of putting a file in place: a rename and an exchange of two names.
      ops.rename = [](const char* a, const char* b) {
        return CountDown() == 0 ? (errno = EXDEV, -1) : ::rename(a, b);
      };
      ops.exchange = [](const char* a, const char* b) {
        return CountDown() == 0 ? (errno = EXDEV, -1) : SystemFileOps().exchange(a, b);
      };
      break;
  }
  return ops;
}

class WriteFilesTest : public AtomicWriteTest {
 protected:
  std::vector<FileBytes> Pair() const {
    return {{dir / "out.mtl", mtlNew}, {dir / "out.obj", objNew}};
  }
  const std::vector<uint8_t> mtlOld = std::vector<uint8_t>(100, 'm');
  const std::vector<uint8_t> objOld = std::vector<uint8_t>(9000, 'o');
  const std::vector<uint8_t> mtlNew = std::vector<uint8_t>(120, 'M');
  const std::vector<uint8_t> objNew = std::vector<uint8_t>(12000, 'O');
};

// A failure at any call, on the first file or the second, with the old pair there or not:
// both files as they were, nothing else in the folder.
TEST_F(WriteFilesTest, AFailureAnywhereLeavesBothFilesAsTheyWere) {
  for (const bool existed : {true, false}) {
    for (FailAt at : kEveryFailure) {
      for (int nth : {1, 2}) {
        SCOPED_TRACE(std::string(Name(at)) + " #" + std::to_string(nth) +
                     (existed ? ", old pair" : ", new pair"));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (existed) Put(dir / "out.mtl", mtlOld), Put(dir / "out.obj", objOld);
        Status st = Status::Ok();
        {
          ScopedFileOps failing(FailingCall(at, nth));
          st = WriteFilesAtomically(Pair());
        }
        ASSERT_FALSE(st);
        EXPECT_EQ(st.error(), Text(InjectedErrno(at)));
        if (existed) {
          EXPECT_EQ(Bytes(dir / "out.mtl"), mtlOld);
          EXPECT_EQ(Bytes(dir / "out.obj"), objOld);
          EXPECT_EQ(Listing(dir), (std::vector<std::string>{"out.mtl", "out.obj"}));
        } else {
          EXPECT_TRUE(Listing(dir).empty());
        }
      }
    }
  }
}

TEST_F(WriteFilesTest, BothAreReplacedKeepingTheirBitsAndNothingIsLeft) {
  Put(dir / "out.mtl", mtlOld);
  Put(dir / "out.obj", objOld);
  ASSERT_EQ(::chmod((dir / "out.obj").c_str(), 0640), 0);
  ASSERT_TRUE(WriteFilesAtomically(Pair()));
  EXPECT_EQ(Bytes(dir / "out.mtl"), mtlNew);
  EXPECT_EQ(Bytes(dir / "out.obj"), objNew);
  EXPECT_EQ(fs::status(dir / "out.obj").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"out.mtl", "out.obj"}));
  // Only the library there before: the pair is made.
  fs::remove(dir / "out.obj");
  ASSERT_TRUE(WriteFilesAtomically(Pair()));
  EXPECT_EQ(Bytes(dir / "out.obj"), objNew);
  EXPECT_EQ(Listing(dir), (std::vector<std::string>{"out.mtl", "out.obj"}));
}

// The syncs a write asked for, files' and folders' apart.
int g_fileSyncs = 0, g_folderSyncs = 0;
FileOps CountingSyncs() {
  g_fileSyncs = g_folderSyncs = 0;
  FileOps ops = SystemFileOps();
  ops.fsync = [](int fd) {
    struct stat st {};
    ::fstat(fd, &st);
    ++(S_ISDIR(st.st_mode) ? g_folderSyncs : g_fileSyncs);
    return ::fsync(fd);
  };
  return ops;
}

// Every new file's data reaches the disk; a folder is synced once after all of its renames,
// however many of its files the write replaced.
TEST_F(WriteFilesTest, EachFileIsSyncedAndEachFolderOnce) {
  fs::create_directories(dir / "other");
  const std::vector<FileBytes> apart = {{dir / "out.mtl", mtlNew},
                                        {dir / "other" / "out.obj", objNew}};
  struct Case {
    const char* name;
    std::vector<FileBytes> files;
    int folders;
  } cases[] = {{"one folder", Pair(), 1}, {"two folders", apart, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedFileOps counting(CountingSyncs());
    ASSERT_TRUE(WriteFilesAtomically(c.files));
    EXPECT_EQ(g_fileSyncs, 2);
    EXPECT_EQ(g_folderSyncs, c.folders);
  }
  EXPECT_EQ(Bytes(dir / "other" / "out.obj"), objNew);
}

// A disk that fills at any point of the pair's write: both new, or both old.
TEST_F(WriteFilesTest, AFullDiskNeverLeavesANewLibraryBesideAnOldModel) {
  SmallDisk disk(dir / "disk", 256);
  ORVEL_NEED_SMALL_DISK(disk);
  const fs::path d = dir / "disk";
  const std::vector<FileBytes> pair = {{d / "out.mtl", mtlNew}, {d / "out.obj", objNew}};
  int replaced = 0, refused = 0;
  for (size_t room : {0, 2048, 4096, 8192, 12288, 16384, 20480, 65536}) {
    SCOPED_TRACE("room " + std::to_string(room));
    Put(d / "out.mtl", mtlOld);
    Put(d / "out.obj", objOld);
    disk.Fill(room);
    const Status st = WriteFilesAtomically(pair);
    if (st) {
      ++replaced;
      EXPECT_EQ(Bytes(d / "out.mtl"), mtlNew);
      EXPECT_EQ(Bytes(d / "out.obj"), objNew);
    } else {
      ++refused;
      EXPECT_EQ(st.error(), Text(ENOSPC));
      EXPECT_EQ(Bytes(d / "out.mtl"), mtlOld);
      EXPECT_EQ(Bytes(d / "out.obj"), objOld);
    }
    EXPECT_EQ(Listing(d), (std::vector<std::string>{"filler", "out.mtl", "out.obj"}));
    disk.Empty();
  }
  // The levels cover both outcomes, the library fitting where the model does not among them.
  EXPECT_GT(replaced, 0);
  EXPECT_GT(refused, 1);
}

// Temporary folders (a frame folder's work) follow the same rule as temporary files: a
// killed writer's goes with the next good write, a live writer's and a fresh one stay.
TEST_F(AtomicWriteTest, TemporaryFoldersOfKilledWritersGoWithTheNextWrite) {
  const fs::path target = dir / "frames";
  auto made = TemporaryBeside::Make(target, TemporaryBeside::Kind::kFolder, 0700);
  ASSERT_TRUE(made) << made.error();
  std::optional<TemporaryBeside> live(std::move(made).value());
  EXPECT_TRUE(IsTemporaryOf(live->Path().filename().string(), target));
  EXPECT_TRUE(fs::is_directory(live->Path()));
  const fs::path killed = dir / ".frames.123456.tmp", fresh = dir / ".frames.654321.tmp";
  for (const fs::path& p : {killed, fresh}) {
    fs::create_directories(p / "inner");
    Put(p / "inner" / "frame0001.png", newBytes);
  }
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  fs::last_write_time(killed, old);
  fs::last_write_time(live->Path(), old);
  // A link at a temporary name is never followed.
  const fs::path outside = dir / "outside", link = dir / ".frames.111111.tmp";
  fs::create_directories(outside);
  Put(outside / "keep", newBytes);
  fs::create_directory_symlink(outside, link);
  RemoveLeftTemporaries(target);
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(live->Path()));
  EXPECT_EQ(Bytes(outside / "keep"), newBytes);
  const fs::path held = live->Path();
  live.reset();  // the writer ends without committing: its folder goes
  EXPECT_FALSE(fs::exists(held));
  // Names of other shapes are not temporary names of the target.
  for (const char* name : {".frames.tmp", ".frames.1234567.tmp", ".frames.12a456.tmp",
                           "frames.123456.tmp", ".frames.123456.tmp.png", ".framesX.123456.tmp"})
    EXPECT_FALSE(IsTemporaryOf(name, target)) << name;
}

}  // namespace
