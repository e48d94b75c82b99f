// Open and Save of scene files, with the file that Open leaves open.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "scene/Result.h"
#include "scene/Scene.h"

namespace orvel {

// Reads a whole scene file into a record (nothing else changes).
Result<SceneRecord> ReadSceneFile(const std::filesystem::path& path);

// Writes the record as record 1 of `path`, creating the file when missing and leaving
// bytes after the record as they were. Nothing is written when the texts do not fit.
Status WriteSceneFile(const std::filesystem::path& path, const SceneRecord& s);

// The editor's Open and Save. Every file obtained stays open until the session ends.
class SceneFileSession {
 public:
  SceneFileSession() = default;
  SceneFileSession(const SceneFileSession&) = delete;
  SceneFileSession& operator=(const SceneFileSession&) = delete;
  ~SceneFileSession();

  // Open: on success replaces `scene`, remembers the file, sets sceneFileOpen to True
  // and currentKind to 0. On failure nothing changes and the error is returned (the
  // command itself stays silent).
  Status Open(const std::filesystem::path& path, SceneRecord& scene, int16_t& sceneFileOpen,
              int32_t& currentKind);

  // True when Save must ask for a name first (SceneFileOpen is False).
  static bool SaveNeedsName(int16_t sceneFileOpen) { return sceneFileOpen == 0; }

  // Save into the file Open left open.
  Status SaveToOpened(const SceneRecord& scene);

  // Save under a new name; that file stays open too, SceneFileOpen is not touched.
  Status SaveAs(const std::filesystem::path& path, const SceneRecord& scene);

 private:
  std::FILE* opened_ = nullptr;           // the file of the last successful Open
  std::filesystem::path openedPath_;
  bool openedWritable_ = false;
  std::vector<std::FILE*> kept_;          // every other handle obtained
};

}  // namespace orvel
