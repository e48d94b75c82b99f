// Scene files on disk: whole-record reads, atomic writes, and the editor's Open/Save session.
#include "scene/SceneFile.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

#include "scene/AtomicWrite.h"
#include "scene/SceneCodec.h"

namespace orvel {
namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

}  // namespace

Result<SceneRecord> ReadSceneFile(const std::filesystem::path& path) {
  std::error_code ec;
  // The directory test comes first because fopen can open a directory for reading, with only the
  // later read failing. With ec the test doesn't throw; if it fails, fopen below reports the
  // trouble.
  if (std::filesystem::is_directory(path, ec)) return Result<SceneRecord>::Fail(ErrnoText(EISDIR));
  // Cleared so that a leftover value is never reported as this call's error; if fopen sets
  // nothing, ENOENT stands in.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return Result<SceneRecord>::Fail(ErrnoText(errno ? errno : ENOENT));
  // At most one record from the start; whatever follows is not the scene's.
  std::vector<uint8_t> bytes(kRecordSize);
  errno = 0;
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  const bool bad = std::ferror(f);
  // Copied before fclose, which may change errno.
  const int err = errno;
  std::fclose(f);
  if (bad) return Result<SceneRecord>::Fail(ErrnoText(err ? err : EIO));
  // A short read is no error here: DecodeScene gets just the n bytes read and decides whether the
  // fields fit.
  bytes.resize(n);
  return DecodeScene(bytes);
}

Status WriteSceneFile(const std::filesystem::path& path, const SceneRecord& s) {
  auto bytes = EncodeScene(s);
  if (!bytes) return Status::Fail(bytes.error());
  AtomicWriteOptions options;
  options.keepTailFrom = kRecordSize;
  return WriteFileAtomically(path, bytes.value(), options);
}

Status SceneFileSession::Open(const std::filesystem::path& path, SceneRecord& scene,
                              int16_t& sceneFileOpen, int32_t& currentKind) {
  auto record = ReadSceneFile(path);
  if (!record) return Status::Fail(record.error());
  openedPath_ = path;
  scenePath_ = path;
  scene = std::move(record).value();
  sceneFileOpen = -1;
  currentKind = 0;
  return Status::Ok();
}

Status SceneFileSession::SaveToOpened(const SceneRecord& scene) {
  // Forget clears only scenePath_, so this test does not catch a scene made by New; the caller
  // checks SaveNeedsName for that.
  if (openedPath_.empty()) return Status::Fail(ErrnoText(ENOENT));
  Status st = WriteSceneFile(openedPath_, scene);
  if (st) scenePath_ = openedPath_;
  return st;
}

// After Open of a and SaveAs to b, scenePath_ is b but openedPath_ is still a, so SaveToOpened
// writes a and moves scenePath_ back to it.
Status SceneFileSession::SaveAs(const std::filesystem::path& path, const SceneRecord& scene) {
  Status st = WriteSceneFile(path, scene);
  if (st) scenePath_ = path;
  return st;
}

Status SceneFileSession::SaveAsTarget(const std::filesystem::path& path, const SceneRecord& scene,
                                      int16_t& sceneFileOpen) {
  Status st = SaveAs(path, scene);
  if (!st) return st;
  openedPath_ = path;
  sceneFileOpen = -1;
  return st;
}

}  // namespace orvel
