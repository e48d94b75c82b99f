// Test help for file replacement: failing system calls, a small full file system, a folder
// or file that even root cannot write, and what a folder holds afterwards.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scene/AtomicWrite.h"

namespace orvel::fakes {

// Which call of a replacement fails.
enum class FailAt { Open, Write, Fsync, Rename };

inline const char* Name(FailAt at) {
  switch (at) {
    case FailAt::Open: return "open";
    case FailAt::Write: return "write";
    case FailAt::Fsync: return "fsync";
    case FailAt::Rename: return "rename";
  }
  return "?";
}

// The errno each injected failure reports, as a full disk or a lost device would.
inline int InjectedErrno(FailAt at) {
  switch (at) {
    case FailAt::Open: return EMFILE;
    case FailAt::Write: return ENOSPC;
    case FailAt::Fsync: return EIO;
    case FailAt::Rename: return EXDEV;
  }
  return EIO;
}

// The real calls, with the chosen one failing every time.
inline FileOps FailingOps(FailAt at) {
  FileOps ops = SystemFileOps();
  switch (at) {
    case FailAt::Open:
      ops.open = [](const char*, int, mode_t) { return errno = EMFILE, -1; };
      break;
    case FailAt::Write:
      ops.write = [](int, const void*, size_t) -> ssize_t { return errno = ENOSPC, -1; };
      break;
    case FailAt::Fsync: ops.fsync = [](int) { return errno = EIO, -1; }; break;
    case FailAt::Rename:
      ops.rename = [](const char*, const char*) { return errno = EXDEV, -1; };
      break;
  }
  return ops;
}

inline constexpr FailAt kEveryFailure[] = {FailAt::Open, FailAt::Write, FailAt::Fsync,
                                           FailAt::Rename};

inline std::vector<uint8_t> Bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void Put(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The names in `dir`, sorted: a temporary file left behind shows up here.
inline std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Makes `p` unwritable for the test's user: permissions for a normal user, the immutable
// attribute for root (who ignores permissions). Undone on destruction. `ok` is false when
// neither works here.
class Unwritable {
 public:
  explicit Unwritable(std::filesystem::path p) : path_(std::move(p)) {
    namespace fs = std::filesystem;
    if (::geteuid() == 0) {
      root_ = true;
      ok = Run("chattr +i");
    } else {
      std::error_code ec;
      old_ = fs::status(path_, ec).permissions();
      fs::permissions(path_,
                      fs::is_directory(path_) ? fs::perms::owner_read | fs::perms::owner_exec
                                              : fs::perms::owner_read,
                      ec);
      ok = !ec;
    }
  }
  ~Unwritable() {
    if (!ok) return;
    if (root_) {
      (void)Run("chattr -i");
    } else {
      std::error_code ec;
      std::filesystem::permissions(path_, old_, ec);
    }
  }
  Unwritable(const Unwritable&) = delete;
  Unwritable& operator=(const Unwritable&) = delete;
  // The error the system gives for writing there.
  int Errno() const { return root_ ? EPERM : EACCES; }
  bool ok = false;

 private:
  bool Run(const char* what) const {
    const std::string cmd = std::string(what) + " '" + path_.string() + "' 2>/dev/null";
    return std::system(cmd.c_str()) == 0;
  }
  std::filesystem::path path_;
  std::filesystem::perms old_{};
  bool root_ = false;
};

// A tmpfs of `kib` KiB mounted on `dir` (made if needed) for its lifetime; `ok` is false
// where the test may not mount one, and `why` says why. Root may mount; anyone else may in
// a user and mount namespace of the test's own, where ORVEL_NEED_SMALL_DISK runs it again.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path dir, int kib) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    const std::string opts = "size=" + std::to_string(kib) + "k";
    ok = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
    if (!ok) why = "cannot mount a small tmpfs on " + dir_.string() + ": " + std::strerror(errno);
  }
  ~SmallDisk() {
    if (ok) ::umount2(dir_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  // Fills the disk up to its last `leave` bytes with a file named "filler".
  void Fill(std::size_t leave) {
    const std::filesystem::path f = dir_ / "filler";
    const int fd = ::open(f.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    if (leave > 0) {
      const auto size = std::filesystem::file_size(f);
      std::filesystem::resize_file(f, size > leave ? size - leave : 0);
    }
  }
  // Removes the filler: the disk has its room again.
  void Empty() { ::unlink((dir_ / "filler").c_str()); }
  bool ok = false;
  std::string why;

 private:
  std::filesystem::path dir_;
};

// Set in a test's second run inside a namespace of its own.
inline constexpr const char kOwnNamespaceVariable[] = "ORVEL_TEST_OWN_NAMESPACE";

// The outcome of running the current test again as root of a user and mount namespace of
// its own (where it may mount): the run's output, and whether it ran, passed or skipped.
struct NamespaceRun {
  bool ran = false, passed = false, skipped = false;
  std::string output;
};
inline NamespaceRun RunAgainInOwnNamespace() {
  NamespaceRun run;
  if (std::getenv(kOwnNamespaceVariable)) return run;  // this is that run already
  char self[4096];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return run;
  self[n] = '\0';
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string command = std::string("env ") + kOwnNamespaceVariable +
                              "=1 unshare --user --map-root-user --mount -- '" + self +
                              "' --gtest_filter='" + info->test_suite_name() + "." + info->name() +
                              "' 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, p)) > 0) run.output.append(buf, got);
  const int status = ::pclose(p);
  run.ran = run.output.find("[ RUN      ]") != std::string::npos;
  run.skipped = run.output.find("[  SKIPPED ]") != std::string::npos;
  run.passed = run.ran && !run.skipped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace orvel::fakes

// After a SmallDisk at the top of a test: goes on when it is mounted; else the test ends
// with the outcome of its run in a namespace of its own, or is skipped saying why mounting
// is impossible.
#define ORVEL_NEED_SMALL_DISK(disk)                                                              \
  do {                                                                                           \
    if ((disk).ok) break;                                                                        \
    const ::orvel::fakes::NamespaceRun run_ = ::orvel::fakes::RunAgainInOwnNamespace();          \
    if (!run_.ran || run_.skipped)                                                               \
      GTEST_SKIP() << (disk).why << (run_.output.empty() ? "" : "; in a namespace of its own: ") \
                   << run_.output;                                                               \
    ASSERT_TRUE(run_.passed) << "in a namespace of the test's own:\n" << run_.output;            \
    return;                                                                                      \
  } while (0)
