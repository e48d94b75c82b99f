// Scene files on disk: whole-record reads, atomic writes, and the editor's Open/Save session.
#include "scene/SceneFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "scene/AtomicWrite.h"
#include "scene/ErrnoText.h"
#include "scene/SceneCodec.h"

namespace orvel {

Result<SceneRecord> ReadSceneFile(const std::filesystem::path& path, FileKinds kinds) {
  using R = Result<SceneRecord>;
  // With an error code the test does not throw: a path that cannot be examined counts as no
  // directory, and open below reports the reason.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return R::Fail(Fault::System(EISDIR));
  // Opening a FIFO for reading waits for a writer: the editor opens without waiting and
  // looks at what it got first.
  const bool regularOnly = kinds == FileKinds::RegularOnly;
  const int fd =
      ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) return R::Fail(Fault::System(errno ? errno : ENOENT));
  if (regularOnly) {
    // fstat looks at the file actually opened, so a name replaced in the meantime does not change
    // the answer.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      ::close(fd);
      return R::Fail(Fault::Of(FaultKind::kNotARegularFile));
    }
  }
  // At most one record from the start; whatever follows is not the scene's.
  std::vector<uint8_t> bytes(kRecordSize);
  // A pipe may hand over the record in pieces, so reading goes on until the buffer is full or the
  // input ends.
  size_t n = 0;
  while (n < bytes.size()) {
    const ssize_t got = ::read(fd, bytes.data() + n, bytes.size() - n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // close may overwrite errno, so the reason is kept first.
      const int err = errno;
      ::close(fd);
      return R::Fail(Fault::System(err ? err : EIO));
    }
    if (got == 0) break;
    n += static_cast<size_t>(got);
  }
  ::close(fd);
  // Cut to what was read, so that missing bytes do not pass for zeros: a file lacking only padding
  // decodes, one ending inside a field fails.
  bytes.resize(n);
  return DecodeScene(bytes);
}

std::optional<FileStamp> StampOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileStamp{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
                   static_cast<uint64_t>(st.st_size), static_cast<int64_t>(st.st_mtim.tv_sec),
                   static_cast<int64_t>(st.st_mtim.tv_nsec)};
}

Status WriteSceneFile(const std::filesystem::path& path, const SceneRecord& s) {
  auto bytes = EncodeScene(s);
  if (!bytes) return Status::Fail(bytes.fault());
  AtomicWriteOptions options;
  options.keepTailFrom = kRecordSize;
  return WriteFileAtomically(path, bytes.value(), options);
}

Status SceneFileSession::Open(const std::filesystem::path& path, SceneRecord& scene,
                              int16_t& sceneFileOpen, int32_t& currentKind) {
  // Read into a local first, so a failure returns before the scene or the session has changed.
  auto record = ReadSceneFile(path, FileKinds::RegularOnly);
  if (!record) return Status::Fail(record.fault());
  openedPath_ = path;
  scenePath_ = path;
  seen_ = StampOf(path);
  scene = std::move(record).value();
  sceneFileOpen = -1;
  currentKind = 0;
  return Status::Ok();
}

Status SceneFileSession::SaveToOpened(const SceneRecord& scene) {
  if (openedPath_.empty()) return Status::Fail(Fault::System(ENOENT));
  Status st = WriteSceneFile(openedPath_, scene);
  if (st) {
    scenePath_ = openedPath_;
    // The save itself changed the file; without a fresh stamp TargetChangedOnDisk would take it
    // for another program's change.
    seen_ = StampOf(openedPath_);
  }
  return st;
}

bool SceneFileSession::TargetChangedOnDisk() const {
  if (openedPath_.empty() || !seen_) return false;
  const std::optional<FileStamp> now = StampOf(openedPath_);
  return now && *now != *seen_;
}

Status SceneFileSession::SaveAs(const std::filesystem::path& path, const SceneRecord& scene) {
  Status st = WriteSceneFile(path, scene);
  if (st) {
    scenePath_ = path;
    // Save's target stays openedPath_, so seen_ must go on describing that file and is renewed
    // only when that same path was written.
    if (path == openedPath_) seen_ = StampOf(path);
  }
  return st;
}

Status SceneFileSession::SaveAsTarget(const std::filesystem::path& path, const SceneRecord& scene,
                                      int16_t& sceneFileOpen) {
  Status st = SaveAs(path, scene);
  if (!st) return st;
  openedPath_ = path;
  // SaveAs ran while openedPath_ still named the old target, so seen_ may describe that file; it
  // is taken again for the new one.
  seen_ = StampOf(path);
  sceneFileOpen = -1;
  return st;
}

}  // namespace orvel
