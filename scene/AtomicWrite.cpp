// Whole-file replacement through a temporary file beside the target.
#include "scene/AtomicWrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace orvel {
namespace {

namespace fs = std::filesystem;

int SysOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SysExchange(const char* a, const char* b) {
  return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

FileOps& Active() {
  static FileOps ops = SystemFileOps();
  return ops;
}

Status Fail(int err) { return Status::Fail(Fault::System(err ? err : EIO)); }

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

// The bytes `fill` makes, written into `fd`; a failed write gives the system's fault.
Status FillInto(int fd, const ByteFill& fill) {
  int err = 0;
  const Status st = fill([&](std::span<const uint8_t> b) {
    return err == 0 && WriteAll(fd, b.data(), b.size(), err);
  });
  if (err != 0) return Fail(err);
  return st;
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
Status WriteInto(const fs::path& target, const ByteFill& fill) {
  const int fd = Active().open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
  if (fd < 0) return Fail(errno);
  const Status st = FillInto(fd, fill);
  if (::close(fd) != 0 && st) return Fail(errno);
  return st;
}

// Rewrites an existing regular file through its own inode: truncated, written, fsynced.
Status WriteInPlace(const fs::path& target, const ByteFill& fill) {
  const int fd = Active().open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0);
  if (fd < 0) return Fail(errno);
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the check
    ::close(fd);
    return Status::Fail(Fault::Of(FaultKind::kNotARegularFile));
  }
  if (::ftruncate(fd, 0) != 0) {
    const int err = errno;
    ::close(fd);
    return Fail(err);
  }
  Status done = FillInto(fd, fill);
  if (done && Active().fsync(fd) != 0) done = Fail(errno);
  if (::close(fd) != 0 && done) done = Fail(errno);
  return done;
}

fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The name is cut short, so a target whose own name is as long as a name can be still has
// room for the temporary name beside it.
std::string TemporaryPrefix(const fs::path& target) {
  return "." + target.filename().string().substr(0, 200) + ".";
}

fs::path FreshTemporaryName(const fs::path& target, std::random_device& rd) {
  return FolderOf(target) /
         (TemporaryPrefix(target) + std::to_string(rd() % 1000000) + kTemporarySuffix);
}

// Removes what `fd` (open on `p`) holds: the file, or the folder and all in it.
void RemoveHeld(const fs::path& p, const struct stat& held) {
  if (S_ISDIR(held.st_mode)) {
    std::error_code ec;
    fs::remove_all(p, ec);
  } else {
    ::unlink(p.c_str());
  }
}

void SyncFolder(const fs::path& target) {
  (void)SyncToDisk(
      FolderOf(target));  // the rename is done; a folder that cannot sync is no failure
}

}  // namespace

FileOps SystemFileOps() { return FileOps{&SysOpen, &::write, &::fsync, &::rename, &SysExchange}; }

bool IsTemporaryOf(const std::string& name, const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const size_t tail = sizeof kTemporarySuffix - 1;
  if (name.size() <= prefix.size() + tail || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - tail, tail, kTemporarySuffix) != 0)
    return false;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - tail);
  return !digits.empty() && digits.size() <= 6 &&
         digits.find_first_not_of("0123456789") == std::string::npos;
}

void RemoveLeftTemporaries(const fs::path& target) {
  std::error_code ec;
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(FolderOf(target), ec))
    if (IsTemporaryOf(entry.path().filename().string(), target)) found.push_back(entry.path());
  const time_t now = ::time(nullptr);
  for (const fs::path& p : found) {
    const int fd = ::open(p.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) == 0 && (S_ISREG(held.st_mode) || S_ISDIR(held.st_mode)) &&
        now - held.st_mtime >= kTemporaryGraceSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(p.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
        named.st_dev == held.st_dev)
      RemoveHeld(p, held);
    ::close(fd);
  }
}

Result<TemporaryBeside> TemporaryBeside::Make(const fs::path& target, Kind kind, mode_t mode) {
  std::random_device rd;
  int err = EEXIST;
  for (int attempt = 0; attempt < 100 && err == EEXIST; ++attempt) {
    const fs::path name = FreshTemporaryName(target, rd);
    int fd = -1;
    if (kind == Kind::kFile) {
      fd = Active().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } else if (::mkdir(name.c_str(), mode) == 0) {
      fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd < 0) {
        err = errno;
        ::rmdir(name.c_str());
        break;
      }
    }
    if (fd < 0) {
      err = errno;
      continue;
    }
    // Held while the writer lives: a later write of the target knows a live writer's
    // work from what a killed writer left.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    TemporaryBeside made;
    made.path_ = name;
    made.fd_ = fd;
    made.folder_ = kind == Kind::kFolder;
    return made;
  }
  return Result<TemporaryBeside>::Fail(Fault::System(err ? err : EIO));
}

TemporaryBeside::TemporaryBeside(TemporaryBeside&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), folder_(other.folder_) {
  other.path_.clear();
  other.fd_ = -1;
}

TemporaryBeside& TemporaryBeside::operator=(TemporaryBeside&& other) noexcept {
  if (this != &other) {
    Remove();
    path_ = std::move(other.path_);
    fd_ = other.fd_;
    folder_ = other.folder_;
    other.path_.clear();
    other.fd_ = -1;
  }
  return *this;
}

TemporaryBeside::~TemporaryBeside() { Remove(); }

void TemporaryBeside::Remove() {
  if (!path_.empty()) {
    if (folder_) {
      std::error_code ec;
      fs::remove_all(path_, ec);
    } else {
      ::unlink(path_.c_str());
    }
    path_.clear();
  }
  Close();
}

int TemporaryBeside::Close() {
  if (fd_ < 0) return 0;
  const int rc = ::close(fd_);
  fd_ = -1;
  return rc;
}

TemporaryBeside TemporaryBeside::Adopt(fs::path path, int fd) {
  TemporaryBeside held;
  held.path_ = std::move(path);
  held.fd_ = fd;
  return held;
}

void TemporaryBeside::Forget() {
  path_.clear();
  Close();
}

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
    if (ec) return Result<fs::path>::Fail(Fault::System(ec.value()));
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return Result<fs::path>::Fail(Fault::System(ELOOP));
}

namespace {

// The bytes as a fill of one piece.
ByteFill FillOf(std::span<const uint8_t> bytes) {
  return [bytes](const ByteWrite& write) {
    // A failed write's fault is the system's, which the caller takes instead of this one.
    return write(bytes) ? Status::Ok() : Status::Fail(Fault::System(EIO));
  };
}

// One file of a write, from its checks to its replacement.
struct Planned {
  enum class How { kReplace, kInto, kInPlace };
  fs::path target;
  ByteFill fill;
  How how = How::kReplace;
  bool existed = false;
  struct stat old {};
  TemporaryBeside temp;  // kReplace: the new bytes, written and synced
  TemporaryBeside kept;  // after an exchange: the old file, until every file is in place
};

// Where and how `path` is written; the failure leaves everything as it was.
Status Plan(const fs::path& path, ByteFill fill, const AtomicWriteOptions& options, Planned& plan) {
  if (path.empty()) return Status::Fail(Fault::Of(FaultKind::kNoFileName));
  plan.fill = std::move(fill);
  plan.target = path;
  if (!options.replaceLink) {
    auto resolved = WriteTarget(path);
    if (!resolved) return Status::Fail(resolved.fault());
    plan.target = resolved.value();
  }
  struct stat& old = plan.old;
  plan.existed = ::lstat(plan.target.c_str(), &old) == 0;
  if (!plan.existed && errno != ENOENT) return Fail(errno);
  if (!plan.existed) return Status::Ok();
  if (S_ISDIR(old.st_mode)) return Fail(EISDIR);
  if (S_ISCHR(old.st_mode) || S_ISFIFO(old.st_mode)) {
    if (!options.writeIntoDevices) return Status::Fail(Fault::Of(FaultKind::kNotARegularFile));
    plan.how = Planned::How::kInto;
  } else if (S_ISLNK(old.st_mode)) {
    old.st_mode = S_IFREG | 0600;  // the link goes; the new file is the user's alone
    old.st_uid = ::geteuid();
    old.st_gid = ::getegid();
  } else if (!S_ISREG(old.st_mode)) {
    return Status::Fail(Fault::Of(FaultKind::kNotARegularFile));
  } else if (::access(plan.target.c_str(), W_OK) != 0) {
    // A file the user may not write stays as it is, though its folder would allow the
    // rename; the error is the one writing into it gives.
    return Fail(errno);
  } else if (options.writeInPlace) {
    plan.how = Planned::How::kInPlace;
  }
  return Status::Ok();
}

// A write that replaces nothing: into a device or FIFO, or through the file's own inode.
Status WriteDirect(const Planned& plan) {
  return plan.how == Planned::How::kInto ? WriteInto(plan.target, plan.fill)
                                         : WriteInPlace(plan.target, plan.fill);
}

// The new bytes (and the kept tail) in a temporary file beside the target, with the old
// file's owner and bits, fsynced and closed. On failure nothing of it is left.
Status WriteTemporary(Planned& plan, const AtomicWriteOptions& options) {
  // New files get the usual mode (the umask applies); a replaced file its old bits.
  auto temp =
      TemporaryBeside::Make(plan.target, TemporaryBeside::Kind::kFile, plan.existed ? 0600 : 0666);
  if (!temp) return Status::Fail(temp.fault());
  plan.temp = std::move(temp).value();
  const int fd = plan.temp.Fd();
  const struct stat& old = plan.old;
  int err = 0;
  if (Status st = FillInto(fd, plan.fill); !st) {
    plan.temp = TemporaryBeside();
    return st;
  }
  bool ok = true;
  if (options.keepTailFrom && plan.existed &&
      static_cast<std::uintmax_t>(old.st_size) > *options.keepTailFrom)
    ok = CopyTail(plan.target, *options.keepTailFrom, fd, err);
  if (ok && plan.existed) {
    // The owner where we may set it (root saving another user's file); the bits always.
    // Not allowed to give the file away is no failure: it stays ours.
    if ((old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) ok = false, err = errno;
  }
  if (ok && Active().fsync(fd) != 0) ok = false, err = errno;
  if (plan.temp.Close() != 0 && ok) ok = false, err = errno;
  if (!ok) {
    plan.temp = TemporaryBeside();
    return Fail(err);
  }
  return Status::Ok();
}

// Puts a written temporary file at the target. An existing file is exchanged with it where
// the file system can, so the old file stays (under the temporary name) until `Undo` or
// the end; elsewhere the new file is renamed over it.
Status PutInPlace(Planned& plan, bool keepOld) {
  const fs::path temp = plan.temp.Path();
  if (keepOld && plan.existed) {
    // The old file is locked first, so that once it is at the temporary name no other
    // writer's clean-up takes it for a killed writer's.
    const int old = ::open(plan.target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (old >= 0) (void)::flock(old, LOCK_EX | LOCK_NB);
    if (Active().exchange(temp.c_str(), plan.target.c_str()) == 0) {
      plan.temp.Forget();
      plan.kept = TemporaryBeside::Adopt(temp, old);
      return Status::Ok();
    }
    const int err = errno;
    if (old >= 0) ::close(old);
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP) return Fail(err);
  }
  if (Active().rename(temp.c_str(), plan.target.c_str()) != 0) return Fail(errno);
  plan.temp.Forget();
  return Status::Ok();
}

// Takes back what PutInPlace did: the old file goes back to its name, a new one goes.
// False when the old file could not be kept (a file system without exchange).
bool Undo(Planned& plan) {
  if (!plan.kept.Path().empty())  // the new bytes, now at the kept name, go with it
    return Active().exchange(plan.kept.Path().c_str(), plan.target.c_str()) == 0;
  if (!plan.existed) return ::unlink(plan.target.c_str()) == 0 || errno == ENOENT;
  return false;
}

}  // namespace

Status WriteFileAtomically(const fs::path& path, std::span<const uint8_t> bytes,
                           const AtomicWriteOptions& options) {
  return WriteFileAtomically(path, FillOf(bytes), options);
}

Status WriteFileAtomically(const fs::path& path, const ByteFill& fill,
                           const AtomicWriteOptions& options) {
  Planned plan;
  if (Status st = Plan(path, fill, options, plan); !st) return st;
  if (plan.how != Planned::How::kReplace) return WriteDirect(plan);
  if (Status st = WriteTemporary(plan, options); !st) return st;
  if (Status st = PutInPlace(plan, false); !st) return st;
  SyncFolder(plan.target);
  RemoveLeftTemporaries(plan.target);
  return Status::Ok();
}

Status WriteFilesAtomically(std::span<const FileBytes> files, const AtomicWriteOptions& options,
                            size_t* failed) {
  size_t at = 0;
  auto fail = [&](Status st) {
    if (failed) *failed = at;
    return st;
  };
  std::vector<Planned> plans(files.size());
  for (at = 0; at < files.size(); ++at)
    if (Status st = Plan(files[at].path, FillOf(files[at].bytes), options, plans[at]); !st)
      return fail(st);
  // Every new file written and synced before any target changes.
  for (at = 0; at < plans.size(); ++at)
    if (plans[at].how == Planned::How::kReplace)
      if (Status st = WriteTemporary(plans[at], options); !st) return fail(st);
  for (at = 0; at < plans.size(); ++at) {
    if (plans[at].how != Planned::How::kReplace) continue;
    if (Status st = PutInPlace(plans[at], true); !st) {
      for (size_t j = at; j-- > 0;)
        if (plans[j].how == Planned::How::kReplace) (void)Undo(plans[j]);
      return fail(st);
    }
  }
  // Every rename is done: one sync of each folder makes all of its new names durable.
  std::vector<fs::path> synced;
  for (Planned& plan : plans) {
    if (plan.how != Planned::How::kReplace) continue;
    plan.kept = TemporaryBeside();  // the old file, no longer needed
    const fs::path folder = FolderOf(plan.target);
    if (std::find(synced.begin(), synced.end(), folder) == synced.end()) {
      SyncFolder(plan.target);
      synced.push_back(folder);
    }
    RemoveLeftTemporaries(plan.target);
  }
  // What is written into rather than replaced comes last: it cannot be taken back.
  for (at = 0; at < plans.size(); ++at)
    if (plans[at].how != Planned::How::kReplace)
      if (Status st = WriteDirect(plans[at]); !st) return fail(st);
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
