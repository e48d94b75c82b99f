// The recovery files: each running editor keeps its user's unsaved scene in a file of its
// own in the data folder, locked (flock) while the editor runs; a later start offers the
// files whose editor is gone. A file stays until its scene is safe: saved, unchanged from
// its file, or declined by the user.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "scene/Result.h"
#include "scene/Scene.h"
#include "scene/SceneFile.h"

namespace orvel {

// A recovery file's bytes: the scene record, then the path of the scene's file (the one
// Save writes to; empty when it has none) and that file's stamp as the editor last read or
// wrote it, so Save after a restore still sees a change another program made.
struct RecoveryRecord {
  SceneRecord scene;
  std::filesystem::path scenePath;
  std::optional<FileStamp> sceneStamp{};
};
Result<std::vector<uint8_t>> EncodeRecovery(const SceneRecord& scene,
                                            const std::filesystem::path& scenePath,
                                            const std::optional<FileStamp>& stamp = {});
Result<RecoveryRecord> DecodeRecovery(std::span<const uint8_t> bytes);
// Reads a recovery file; a symbolic link, FIFO or device at the name is refused unread.
Result<RecoveryRecord> ReadRecoveryFile(const std::filesystem::path& path);

// The record names the programs use in the data folder: "recovery*.3dx", each with its
// lock file "recovery*.lock" beside it.
bool IsRecoveryName(const std::string& fileName);
// What the programs say on standard error when the scene went to a second place.
std::string KeptElsewhereNote(const std::filesystem::path& place);
std::filesystem::path LockPathOf(const std::filesystem::path& recoveryPath);

class RecoveryFile {
 public:
  // `folder` empty: nothing is ever written or read.
  explicit RecoveryFile(std::filesystem::path folder = {});
  // Removes this run's lock file when no record of it is left.
  ~RecoveryFile();
  RecoveryFile(const RecoveryFile&) = delete;
  RecoveryFile& operator=(const RecoveryFile&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }
  // Sets the folder before the first use.
  void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
  // A second folder whose records are offered too (where an editor kept its scene when
  // the data folder could not be written).
  void AlsoOfferFrom(std::filesystem::path folder) { otherFolder_ = std::move(folder); }
  // This run's record file; empty until it is first needed.
  const std::filesystem::path& Path() const { return path_; }
  // Where the scene goes when this run's own file cannot be written, in order: this run's
  // record in the second folder (the one offered from), then hidden beside the scene's
  // file as ".NAME.recovery.3dx" (none without a file).
  std::vector<std::filesystem::path> SecondPlaces(const std::filesystem::path& scenePath) const;

  // The scene as last opened, saved or made new: what needs no keeping.
  void SetBaseline(const SceneRecord& scene);
  // No file holds the scene: any scene is worth keeping.
  void ClearBaseline();

  // Brings this run's file up to date: writes `scene` and its file's path (atomically,
  // never through a symbolic link at the name) when the scene differs from the baseline
  // and the file does not already hold them; removes the file this run holds when the
  // scene is back at the baseline.
  Status Keep(const SceneRecord& scene, const std::filesystem::path& scenePath,
              const std::optional<FileStamp>& stamp = {});

  // Encodes what a crash is to write, ahead of time (see WritePreparedRecovery).
  void Prepare(const SceneRecord& scene, const std::filesystem::path& scenePath,
               const std::optional<FileStamp>& stamp = {});

  // Whether this run holds a written record (its own or one it took over).
  bool HoldsRecord() const { return !written_.empty(); }

  // At start: the newest record whose editor is gone, locked by this run until Decline or
  // Accept. Files other editors hold are never touched; stale lock files are removed.
  std::optional<RecoveryRecord> OfferNewest();
  // The offered file's path (empty when none is offered).
  const std::filesystem::path& OfferedPath() const { return offered_.path; }
  // "Нет": removes the offered file, and only it.
  void Decline();
  // "Да": the offered file becomes this run's own; it stays until the scene is safe.
  void Accept();

  // Writes the current scene to `path` (a place of last resort when the own file cannot
  // be written), following no symbolic link at the name.
  Status WriteTo(const std::filesystem::path& path, const SceneRecord& scene,
                 const std::filesystem::path& scenePath,
                 const std::optional<FileStamp>& stamp = {}) const;

 private:
  struct Held {
    std::filesystem::path path;  // the record
    int lockFd = -1;             // flock'ed lock file beside it
  };
  bool Claim();  // names and locks this run's own file
  static void Release(Held& held, bool removeLock);
  void Publish();

  std::filesystem::path folder_;
  std::filesystem::path otherFolder_;
  std::filesystem::path path_;
  Held own_;
  Held offered_;
  std::vector<uint8_t> offeredBytes_;
  std::vector<uint8_t> baseline_;  // the baseline's record; empty: none
  std::vector<uint8_t> written_;   // what this run's file holds, empty when none
  std::vector<uint8_t> prepared_;  // the record and path for a crash, empty: nothing
  std::vector<std::filesystem::path> preparedPlaces_;  // SecondPlaces of the prepared scene
  bool preparedNeeded_ = false;
};

// The crash write: the last prepared bytes written to the own file with async-signal-safe
// calls only (mkdir, open, write, fsync, rename); when that file cannot be written (a full
// or missing data folder) to the second places in turn, saying where on standard error.
// The record is removed when nothing needs keeping. Safe to call from a signal handler at
// any moment.
void WritePreparedRecovery();

}  // namespace orvel
