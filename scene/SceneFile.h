// Open and Save of scene files: whole-record reads and atomic whole-file writes by name.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "scene/Result.h"
#include "scene/Scene.h"

namespace orvel {

// Which files a read takes: any (the command-line tool reads pipes and devices too), or
// regular files only (the editor, which must never wait on a FIFO or a device).
enum class FileKinds { Any, RegularOnly };

// Reads a whole scene file into a record (nothing else changes). With RegularOnly a FIFO
// or device is refused unread, as kNotARegularFile.
Result<SceneRecord> ReadSceneFile(const std::filesystem::path& path,
                                  FileKinds kinds = FileKinds::Any);

// What tells a file's version apart: its device, inode, size and modification time.
struct FileStamp {
  uint64_t dev = 0, ino = 0, size = 0;
  int64_t sec = 0, nsec = 0;
  bool operator==(const FileStamp&) const = default;
};
// The stamp of the file at `path` (through links); nothing when it is missing.
std::optional<FileStamp> StampOf(const std::filesystem::path& path);

// Writes the record as record 1 of `path`, creating the file when missing and keeping the
// bytes an existing file has after the record. The file is replaced whole (a temporary
// file beside it, renamed over it), so a failure leaves it as it was. Nothing is written
// when the texts do not fit.
Status WriteSceneFile(const std::filesystem::path& path, const SceneRecord& s);

// The editor's Open and Save. No file stays open between commands: Save after Open writes
// to the opened file's name as it is at that moment.
// Which file the scene belongs to: whether Save asks for a name (the SceneFileOpen flag),
// Save's target, and the name the dialogs propose.
struct SceneFileName {
  int16_t SceneFileOpen = 0;
  std::filesystem::path OpenedPath;
  std::filesystem::path ScenePath;
  bool operator==(const SceneFileName&) const = default;
};

class SceneFileSession {
 public:
  // Open: on success replaces `scene`, remembers the path as Save's target, sets
  // sceneFileOpen to True and currentKind to 0. On failure nothing changes and the error
  // is returned.
  Status Open(const std::filesystem::path& path, SceneRecord& scene, int16_t& sceneFileOpen,
              int32_t& currentKind);

  // True when Save must ask for a name first (SceneFileOpen is False).
  static bool SaveNeedsName(int16_t sceneFileOpen) { return sceneFileOpen == 0; }

  // Save to the path of the last successful Open.
  Status SaveToOpened(const SceneRecord& scene);

  // Save under a chosen name; SceneFileOpen and Save's target are not touched.
  Status SaveAs(const std::filesystem::path& path, const SceneRecord& scene);

  // "Сохранить как…": Save under a chosen name, and on success that file becomes Save's
  // target as if it had been opened (sceneFileOpen becomes True), so the next Save writes
  // to it without asking. On failure nothing changes.
  Status SaveAsTarget(const std::filesystem::path& path, const SceneRecord& scene,
                      int16_t& sceneFileOpen);

  // Whether Save's target was changed on disk by another program (its size, modification
  // time or inode differ) since this session opened or last wrote it. A missing target is
  // no change: Save makes it again.
  bool TargetChangedOnDisk() const;

  // Save's target after an Open (empty before the first).
  const std::filesystem::path& OpenedPath() const { return openedPath_; }
  // The scene's file: the path of the last successful Open or Save, empty after Forget.
  const std::filesystem::path& ScenePath() const { return scenePath_; }
  // A restored scene that came from `path`: Save writes there, as after an Open of it.
  // `seen` is the file as the editor that kept the scene last read or wrote it (unknown:
  // as it is now).
  void Adopt(const std::filesystem::path& path, const std::optional<FileStamp>& seen = {}) {
    openedPath_ = path;
    scenePath_ = path;
    seen_ = seen ? seen : StampOf(path);
  }
  // Save's target as this session last read or wrote it.
  const std::optional<FileStamp>& SeenStamp() const { return seen_; }
  // New: the scene has no file any more.
  void Forget() { scenePath_.clear(); }

  // The scene's file as it is now, and the same put back (undo and redo of Open and New).
  SceneFileName Name(int16_t sceneFileOpen) const {
    return {sceneFileOpen, openedPath_, scenePath_};
  }
  void Restore(const SceneFileName& name, int16_t& sceneFileOpen) {
    sceneFileOpen = name.SceneFileOpen;
    openedPath_ = name.OpenedPath;
    scenePath_ = name.ScenePath;
  }

 private:
  std::filesystem::path openedPath_;  // Save's target after an Open
  std::filesystem::path scenePath_;
  std::optional<FileStamp> seen_;  // Save's target as this session last read or wrote it
};

}  // namespace orvel
