// The per-user data folder and the choice of the export folder's home.
#include "scene/UserFolders.h"

#include <unistd.h>

#include <cstdlib>

namespace orvel {
namespace fs = std::filesystem;

fs::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // The slash test turns away empty and relative values, which fall through to HOME.
  if (data && *data == '/') return fs::path(data) / "orvel";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "orvel";
  return {};
}

fs::path ExportHome(const fs::path& editorDir) {
  // Creating entries in a folder needs both write and search permission.
  if (::access(editorDir.c_str(), W_OK | X_OK) == 0) return editorDir;
  const fs::path data = UserDataFolder();
  // Without a data folder the result is editorDir, even though the access test just failed.
  return data.empty() ? editorDir : data;
}

fs::path UserExportFolder() {
  const fs::path data = UserDataFolder();
  return data.empty() ? data : data / kExportFolder;
}

}  // namespace orvel
