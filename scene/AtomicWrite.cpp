// Whole-file replacement through a temporary file beside the target.
#include "scene/AtomicWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <ctime>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "scene/ErrnoText.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

FileOps& Active() {
  static FileOps ops = SystemFileOps();
  return ops;
}

Status Fail(int err) { return Status::Fail(ErrnoText(err ? err : EIO)); }

// Writes all of `data`, going on after short writes and interrupted calls.
bool WriteAll(int fd, const uint8_t* data, size_t size, int& err) {
  while (size > 0) {
    const ssize_t n = Active().write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    if (n == 0) {
      err = EIO;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies the existing file's bytes from `offset` to its end into `fd`.
bool CopyTail(const fs::path& from, std::uintmax_t offset, int fd, int& err) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    if (errno == ENOENT) return true;  // no old file: nothing to keep
    err = errno;
    return false;
  }
  bool ok = true;
  if (::lseek(in, static_cast<off_t>(offset), SEEK_SET) < 0) {
    err = errno;
    ok = false;
  }
  uint8_t buffer[65536];
  while (ok) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      ok = WriteAll(fd, buffer, static_cast<size_t>(n), err);
    }
  }
  ::close(in);
  return ok;
}

// Writes into an existing character device or FIFO (standard output given by name, a
// pipe): there is nothing to replace.
Status WriteInto(const fs::path& target, std::span<const uint8_t> bytes) {
  const int fd = Active().open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return Fail(errno);
  int err = 0;
  const bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
  if (::close(fd) != 0 && ok) return Fail(errno);
  return ok ? Status::Ok() : Fail(err);
}

// Rewrites an existing regular file through its own inode: truncated, written, fsynced.
Status WriteInPlace(const fs::path& target, std::span<const uint8_t> bytes) {
  const int fd = Active().open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
  if (fd < 0) return Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the check
    ::close(fd);
    return Status::Fail(kNotARegularFile);
  }
  int err = 0;
  bool ok = ::ftruncate(fd, 0) == 0;
  if (!ok) err = errno;
  if (ok) ok = WriteAll(fd, bytes.data(), bytes.size(), err);
  if (ok && Active().fsync(fd) != 0) ok = false, err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  return ok ? Status::Ok() : Fail(err);
}

// A fresh name beside the target, created exclusively.
int CreateTemporary(const fs::path& target, mode_t mode, fs::path& temp, int& err) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::random_device rd;
  // The name is cut short, so a target whose own name is as long as a name can be still
  // has room for the temporary file beside it.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = folder / ("." + target.filename().string().substr(0, 200) + "." +
                     std::to_string(rd() % 1000000) + ".tmp");
    const int fd = Active().open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) {
      // Held while the writer lives: a later write of the target knows a live writer's
      // file from one a killed writer left.
      (void)::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  err = errno;
  return -1;
}

// Whether `name` is one of the temporary names CreateTemporary gives for `target`.
bool IsTemporaryOf(const std::string& name, const fs::path& target) {
  const std::string prefix = "." + target.filename().string().substr(0, 200) + ".";
  if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - 4, 4, ".tmp") != 0)
    return false;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
  return !digits.empty() && digits.size() <= 6 &&
         digits.find_first_not_of("0123456789") == std::string::npos;
}

// Removes the temporary files that killed writers of `target` left: no writer holds
// their lock. A file made in the last seconds may belong to a writer that has not locked
// it yet, and stays.
void RemoveLeftTemporaries(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (IsTemporaryOf(entry.path().filename().string(), target)) found.push_back(entry.path());
  const time_t now = ::time(nullptr);
  for (const fs::path& p : found) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && now - held.st_mtime >= 2 &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(p.c_str(), &named) == 0 &&
        named.st_ino == held.st_ino && named.st_dev == held.st_dev)
      ::unlink(p.c_str());
    ::close(fd);
  }
}

void SyncFolder(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  (void)SyncToDisk(folder);  // the rename is done; a folder that cannot sync is no failure
}

}  // namespace

FileOps SystemFileOps() { return FileOps{&SysOpen, &::write, &::fsync, &::rename}; }

const FileOps& ActiveFileOps() { return Active(); }

ScopedFileOps::ScopedFileOps(const FileOps& ops) : previous_(Active()) { Active() = ops; }
ScopedFileOps::~ScopedFileOps() { Active() = previous_; }

Result<fs::path> WriteTarget(const fs::path& path) {
  fs::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(p, ec);
    if (!fs::is_symlink(st)) return p;
    const fs::path link = fs::read_symlink(p, ec);
    if (ec) return Result<fs::path>::Fail(ErrnoText(ec.value()));
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return Result<fs::path>::Fail(ErrnoText(ELOOP));
}

Status WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes,
                           const AtomicWriteOptions& options) {
  if (path.empty()) return Status::Fail(kNoFileName);
  fs::path target = path;
  if (!options.replaceLink) {
    auto resolved = WriteTarget(path);
    if (!resolved) return Status::Fail(resolved.error());
    target = resolved.value();
  }

  struct stat old {};
  const bool existed = ::lstat(target.c_str(), &old) == 0;
  if (!existed && errno != ENOENT) return Fail(errno);
  if (existed) {
    if (S_ISDIR(old.st_mode)) return Fail(EISDIR);
    if (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode)) {
      if (options.writeIntoDevices) return WriteInto(target, bytes);
      return Status::Fail(kNotARegularFile);
    }
    if (S_ISLNK(old.st_mode)) {
      old.st_mode = S_IFREG | 0600;  // the link goes; the new file is the user's alone
      old.st_uid = ::geteuid();
      old.st_gid = ::getegid();
    } else if (!S_ISREG(old.st_mode)) {
      return Status::Fail(kNotARegularFile);
    } else if (::access(target.c_str(), W_OK) != 0) {
      // A file the user may not write stays as it is, though its folder would allow the
      // rename; the error is the one writing into it gives.
      return Fail(errno);
    } else if (options.writeInPlace) {
      return WriteInPlace(target, bytes);
    }
  }

  // New files get the usual mode (the umask applies); a replaced file its old bits.
  fs::path temp;
  int err = 0;
  const int fd = CreateTemporary(target, existed ? 0600 : 0666, temp, err);
  if (fd < 0) return Fail(err);

  bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
  if (ok && options.keepTailFrom && existed &&
      static_cast<std::uintmax_t>(old.st_size) > *options.keepTailFrom)
    ok = CopyTail(target, *options.keepTailFrom, fd, err);
  if (ok && existed) {
    // The owner where we may set it (root saving another user's file); the bits always.
    // Not allowed to give the file away is no failure: it stays ours.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) ok = false, err = errno;
  }
  if (ok && Active().fsync(fd) != 0) ok = false, err = errno;
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (ok && Active().rename(temp.c_str(), target.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(temp.c_str());
    return Fail(err);
  }
  SyncFolder(target);
  RemoveLeftTemporaries(target);
  return Status::Ok();
}

Status WriteNewFile(const fs::path& path, std::span<const uint8_t> bytes) {
  const int fd =
      Active().open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return Fail(errno);
  int err = 0;
  bool ok = WriteAll(fd, bytes.data(), bytes.size(), err);
  if (::close(fd) != 0 && ok) ok = false, err = errno;
  if (!ok) {
    ::unlink(path.c_str());
    return Fail(err);
  }
  return Status::Ok();
}

Status SyncToDisk(const fs::path& path) {
  struct stat st {};
  const bool folder = ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return Fail(errno);
  int err = 0;
  if (Active().fsync(fd) != 0) err = errno;
  ::close(fd);
  if (err != 0 && !(folder && (err == EINVAL || err == EROFS))) return Fail(err);
  return Status::Ok();
}

}  // namespace orvel
