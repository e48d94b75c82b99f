// Side files beneath the model's folder, opened part by part without following links.
#include "exchange/ModelFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace orvel::exchange {

namespace fs = std::filesystem;

namespace {

// Held both while OpenForReading copies the watcher and while WatchOpens swaps it, so an open
// never sees a half-replaced function.
std::mutex& WatchMutex() {
  static std::mutex m;
  return m;
}
detail::OpenWatcher& Watcher() {
  static detail::OpenWatcher w;
  return w;
}

bool IsSchemeStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeChar(char c) {
  return IsSchemeStart(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The parts of a relative name between its separators ('/', and '\' as Windows writes
// them), without the empty and "." ones.
std::vector<std::string> PartsOf(std::string_view name) {
  std::vector<std::string> parts;
  // The loop runs one step past the last character so that the end of the name closes the final
  // part: "a//./b\c" gives a, b, c. A ".." is kept as a part, which SideNameFault relies on to
  // refuse it.
  std::size_t start = 0;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i < name.size() && name[i] != '/' && name[i] != '\\') continue;
    const std::string_view part = name.substr(start, i - start);
    if (!part.empty() && part != ".") parts.emplace_back(part);
    start = i + 1;
  }
  return parts;
}

struct Closer {
  int fd;
  ~Closer() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

// Judges the text alone; links are left to ModelFolder::Read. The empty check must come before
// name[0] is read, and a NUL is refused because the open takes a C string, which would end there.
std::optional<Fault> SideNameFault(std::string_view name) {
  const Fault outside = Fault::Of(FaultKind::kOutsideModelFolder).Field(std::string(name));
  if (name.empty()) return Fault::Of(FaultKind::kSideFileNoName);
  if (name.find('\0') != std::string_view::npos) return outside;
  if (name[0] == '/' || name[0] == '\\') return outside;
  // "scheme:" (a URI of some other kind, or a Windows drive such as "C:").
  if (IsSchemeStart(name[0])) {
    // The scan stops at the first character a scheme cannot hold, so "data:x" and "C:x" are
    // refused while "my file:1" stops at the blank and passes.
    std::size_t i = 1;
    while (i < name.size() && IsSchemeChar(name[i])) ++i;
    if (i < name.size() && name[i] == ':') return outside;
  }
  // Only a whole part counts: "a..b" passes, but "a/../b" is refused although it would stay
  // inside.
  for (const std::string& part : PartsOf(name))
    if (part == "..") return outside;
  return std::nullopt;
}

ModelFolder::ModelFolder(const fs::path& folder) : folder_(folder.empty() ? "." : folder) {
  fd_ = detail::OpenForReading(AT_FDCWD, folder_.c_str(), O_RDONLY | O_DIRECTORY);
  // A constructor has no result to return, so the reason is kept and each Read reports it.
  if (fd_ < 0) error_ = errno;
}

ModelFolder::~ModelFolder() {
  if (fd_ >= 0) ::close(fd_);
}

Result<std::optional<std::string>> ModelFolder::Read(const std::string& name,
                                                     uint64_t mostBytes) const {
  using R = Result<std::optional<std::string>>;
  if (auto refusal = SideNameFault(name)) return R::Fail(*refusal);
  auto systemError = [&](int e) {
    return R::Fail(Fault::Of(FaultKind::kCannotRead).File(name).Err(e));
  };
  if (fd_ < 0) return systemError(error_);
  const std::vector<std::string> parts = PartsOf(name);
  if (parts.empty()) return R::Fail(Fault::Of(FaultKind::kReadFolder).File(name));
  // Each folder on the way, then the file, opened beneath the one before without
  // following a link: a link anywhere on the way is refused, wherever it points.
  int at = fd_;
  Closer held{-1};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    // The last part opens without waiting, so a FIFO gets as far as the regular-file check below
    // instead of blocking.
    const int flags = O_NOFOLLOW | (last ? O_RDONLY | O_NONBLOCK : O_PATH | O_DIRECTORY);
    const int fd = detail::OpenForReading(at, parts[i].c_str(), flags);
    if (fd < 0) {
      // Saved first, since fstatat may overwrite errno. ENOENT at any part, a missing folder
      // included, means no such file rather than a failure. A link shows up as ELOOP or, where a
      // folder is demanded, ENOTDIR, which a plain file in a folder's place gives too; fstatat
      // tells them apart.
      const int e = errno;
      if (e == ENOENT) return std::optional<std::string>{};
      struct stat info {};
      if ((e == ELOOP || e == ENOTDIR) &&
          ::fstatat(at, parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return R::Fail(Fault::Of(FaultKind::kLinkInModelFolder).Field(name));
      return systemError(e);
    }
    Closer next{fd};
    // The swap hands the previous folder to `next`, which closes it at the end of this pass, after
    // the open that needed it. On the first pass that is -1, so fd_ stays open for later calls.
    std::swap(held.fd, next.fd);
    at = held.fd;
  }
  struct stat info {};
  if (::fstat(held.fd, &info) != 0) return systemError(errno);
  if (!S_ISREG(info.st_mode))
    return R::Fail(
        Fault::Of(S_ISDIR(info.st_mode) ? FaultKind::kReadFolder : FaultKind::kReadNotRegular)
            .File(name));
  const uint64_t size = uint64_t(info.st_size);
  // Checked before the string is allocated, so an oversized file costs no memory.
  if (size > mostBytes)
    return R::Fail(Fault::Of(FaultKind::kSideFileTooLarge)
                       .Field(name)
                       .Count(int64_t(size))
                       .Limit(int64_t(mostBytes)));
  // Reads of a regular file never wait; the flag only kept a FIFO's open from waiting.
  ::fcntl(held.fd, F_SETFL, ::fcntl(held.fd, F_GETFL) & ~O_NONBLOCK);
  std::string bytes(size, '\0');
  uint64_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(held.fd, bytes.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return systemError(errno);
    // The file shrank after fstat; the resize below drops the unread tail. One that grew is read
    // only up to `size`.
    if (n == 0) break;
    got += uint64_t(n);
  }
  bytes.resize(got);
  return std::optional<std::string>(std::move(bytes));
}

namespace detail {

int OpenForReading(int folder, const char* name, int flags) {
  const int fd = ::openat(folder, name, flags | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return fd;
  OpenWatcher watcher;
  {
    // Only the copy is made under the lock; the watcher runs after its release, so it may itself
    // call WatchOpens without deadlock.
    const std::lock_guard<std::mutex> lock(WatchMutex());
    watcher = Watcher();
  }
  if (watcher) {
    const int saved = errno;
    char real[PATH_MAX];
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    // readlink adds no terminator, so its count gives the length; if it fails, the watcher gets
    // the name as passed.
    const ssize_t n = ::readlink(self.c_str(), real, sizeof real - 1);
    watcher(n > 0 ? fs::path(std::string(real, std::size_t(n))) : fs::path(name));
    errno = saved;
  }
  return fd;
}

OpenWatcher WatchOpens(OpenWatcher watcher) {
  const std::lock_guard<std::mutex> lock(WatchMutex());
  // After the swap the parameter holds the previous watcher, which the caller can pass back later
  // to restore it.
  std::swap(Watcher(), watcher);
  return watcher;
}

}  // namespace detail

}  // namespace orvel::exchange
