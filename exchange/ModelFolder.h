// Side files of a model only from the model's own folder, and the one place where the mesh
// readers open files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scene/Result.h"

namespace orvel::exchange {

// The refusal of a side file's name (as the model gives it, after the format's own
// decoding: kSideFileNoName or kOutsideModelFolder), or none when it may be looked up: only
// a relative name without ".." parts and without a URI scheme stays inside the folder.
std::optional<Fault> SideNameFault(std::string_view name);

// The model's folder, opened once; side files are opened beneath it part by part, each
// without following a symbolic link, so that no name and no link reaches out of it.
class ModelFolder {
 public:
  explicit ModelFolder(const std::filesystem::path& folder);
  ~ModelFolder();
  ModelFolder(const ModelFolder&) = delete;
  ModelFolder& operator=(const ModelFolder&) = delete;

  // The bytes of the regular file `name` beneath the folder: none when it does not exist; a
  // failure when the name is refused, a part of it is a link or not a folder, the file is
  // not a regular file, cannot be read or holds more than `mostBytes`.
  Result<std::optional<std::string>> Read(const std::string& name, uint64_t mostBytes) const;

 private:
  std::filesystem::path folder_;
  int fd_ = -1;
  int error_ = 0;  // errno of the folder's open, when it failed
};

namespace detail {

// Every open of the mesh readers: openat(2) with the close-on-exec and no-controlling-
// terminal flags added. A watcher set by a test hears the real path of each file opened.
int OpenForReading(int folder, const char* name, int flags);

using OpenWatcher = std::function<void(const std::filesystem::path& opened)>;
// Sets the watcher (empty: none); returns the one before.
OpenWatcher WatchOpens(OpenWatcher watcher);

}  // namespace detail

}  // namespace orvel::exchange
