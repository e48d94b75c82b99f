// Scene files on disk: whole-record reads and writes, and the editor's Open/Save session.
#include "scene/SceneFile.h"

#include <cerrno>
#include <system_error>

#include "scene/SceneCodec.h"

namespace orvel {
namespace {

std::string ErrnoText(int err) { return std::generic_category().message(err); }

std::FILE* OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  std::wstring wmode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(path.c_str(), wmode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

// Reads at most one record from the start of an open file.
Result<SceneRecord> ReadRecord(std::FILE* f) {
  std::vector<uint8_t> bytes(kRecordSize);
  errno = 0;
  if (std::fseek(f, 0, SEEK_SET) != 0) return Result<SceneRecord>::Fail(ErrnoText(errno));
  const size_t n = std::fread(bytes.data(), 1, bytes.size(), f);
  if (std::ferror(f)) return Result<SceneRecord>::Fail(ErrnoText(errno ? errno : EIO));
  bytes.resize(n);
  return DecodeScene(bytes);
}

// Writes the record over the first 28053 bytes, leaving the rest of the file alone.
Status WriteRecord(std::FILE* f, const std::vector<uint8_t>& bytes) {
  errno = 0;
  if (std::fseek(f, 0, SEEK_SET) != 0) return Status::Fail(ErrnoText(errno));
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
    return Status::Fail(ErrnoText(errno ? errno : EIO));
  return Status::Ok();
}

// Opens for reading and writing, creating the file when it does not exist.
Result<std::FILE*> OpenForWrite(const std::filesystem::path& path) {
  errno = 0;
  std::FILE* f = OpenFile(path, "r+b");
  if (!f && errno == ENOENT) f = OpenFile(path, "w+b");
  if (!f) return Result<std::FILE*>::Fail(ErrnoText(errno ? errno : EIO));
  return f;
}

}  // namespace

Result<SceneRecord> ReadSceneFile(const std::filesystem::path& path) {
  errno = 0;
  std::FILE* f = OpenFile(path, "rb");
  if (!f) return Result<SceneRecord>::Fail(ErrnoText(errno ? errno : ENOENT));
  auto r = ReadRecord(f);
  std::fclose(f);
  return r;
}

Status WriteSceneFile(const std::filesystem::path& path, const SceneRecord& s) {
  auto bytes = EncodeScene(s);
  if (!bytes) return Status::Fail(bytes.error());
  auto f = OpenForWrite(path);
  if (!f) return Status::Fail(f.error());
  Status st = WriteRecord(f.value(), bytes.value());
  if (std::fclose(f.value()) != 0 && st) st = Status::Fail(ErrnoText(errno ? errno : EIO));
  return st;
}

SceneFileSession::~SceneFileSession() {
  if (opened_) std::fclose(opened_);
  for (std::FILE* f : kept_) std::fclose(f);
}

Status SceneFileSession::Open(const std::filesystem::path& path, SceneRecord& scene,
                              int16_t& sceneFileOpen, int32_t& currentKind) {
  errno = 0;
  bool writable = true;
  std::FILE* f = OpenFile(path, "r+b");
  if (!f && (errno == EACCES || errno == EROFS || errno == EPERM)) {
    writable = false;  // read-only files still open; a later Save reports the error
    f = OpenFile(path, "rb");
  }
  if (!f) return Status::Fail(ErrnoText(errno ? errno : ENOENT));
  auto record = ReadRecord(f);
  if (!record) {
    std::fclose(f);
    return Status::Fail(record.error());
  }
  // The earlier file stays open, unused, like every handle of the session.
  if (opened_) kept_.push_back(opened_);
  opened_ = f;
  openedPath_ = path;
  openedWritable_ = writable;
  scene = std::move(record).value();
  sceneFileOpen = -1;
  currentKind = 0;
  return Status::Ok();
}

Status SceneFileSession::SaveToOpened(const SceneRecord& scene) {
  if (!opened_) return Status::Fail(ErrnoText(EBADF));
  auto bytes = EncodeScene(scene);
  if (!bytes) return Status::Fail(bytes.error());
  if (!openedWritable_) {
    // The file was opened read-only; asking again for write access gives the system's
    // own reason why it cannot be written.
    errno = 0;
    std::FILE* f = OpenFile(openedPath_, "r+b");
    if (!f) return Status::Fail(ErrnoText(errno ? errno : EACCES));
    kept_.push_back(opened_);
    opened_ = f;
    openedWritable_ = true;
  }
  return WriteRecord(opened_, bytes.value());
}

Status SceneFileSession::SaveAs(const std::filesystem::path& path, const SceneRecord& scene) {
  auto bytes = EncodeScene(scene);
  if (!bytes) return Status::Fail(bytes.error());
  auto f = OpenForWrite(path);
  if (!f) return Status::Fail(f.error());
  kept_.push_back(f.value());
  return WriteRecord(f.value(), bytes.value());
}

}  // namespace orvel
