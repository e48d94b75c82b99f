// Test help for file replacement: failing system calls, a small full file system, a folder
// or file that even root cannot write, and what a folder holds afterwards.
#pragma once

#include <errno.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
// where the test may not mount one.
class SmallDisk {
 public:
  SmallDisk(std::filesystem::path dir, int kib) : dir_(std::move(dir)) {
    std::filesystem::create_directories(dir_);
    const std::string opts = "size=" + std::to_string(kib) + "k";
    ok = ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, opts.c_str()) == 0;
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
  bool ok = false;

 private:
  std::filesystem::path dir_;
};

}  // namespace orvel::fakes
