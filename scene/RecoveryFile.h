// The recovery file: the user's unsaved scene kept on disk while the editor runs and when
// it ends, offered again at the next start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "scene/Result.h"
#include "scene/Scene.h"

namespace orvel {

class RecoveryFile {
 public:
  // `path` empty: nothing is ever written or read.
  explicit RecoveryFile(std::filesystem::path path = {}) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }
  void SetPath(std::filesystem::path path) { path_ = std::move(path); }

  // The scene as last opened, saved or made new: what needs no keeping.
  void SetBaseline(const SceneRecord& scene);

  // Brings the file up to date: writes `scene` (atomically) when it differs from the
  // baseline and from what the file already holds; removes the file this run wrote when
  // the scene is back at the baseline. Scenes are compared by their encoded records.
  Status Keep(const SceneRecord& scene);

  // At start: the scene a previous run left, if any; the file is removed either way.
  std::optional<SceneRecord> Take();

 private:
  std::filesystem::path path_;
  std::vector<uint8_t> baseline_;
  std::vector<uint8_t> written_;  // the record this run wrote last, empty when none
};

}  // namespace orvel
