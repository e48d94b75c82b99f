// The per-user data folder and the choice of the export folder's home.
#include "scene/UserFolders.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace orvel {
namespace fs = std::filesystem;

fs::path UserDataFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // A relative or empty XDG_DATA_HOME is ignored and HOME is tried next.
  if (data && *data == '/') return fs::path(data) / "orvel";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "orvel";
  return {};
}

bool IsInstalledProgramFolder(const fs::path& dir) {
  // The install's relative layout ends the path: compare its last parts.
  const fs::path tail(ORVEL_INSTALLED_PROGRAM_DIR);
  std::vector<fs::path> have, want;
  for (const fs::path& part : dir.lexically_normal()) {
    // A trailing slash leaves an empty last part, which would spoil the comparison from the end.
    if (!part.empty()) have.push_back(part);
  }
  for (const fs::path& part : tail.lexically_normal()) {
    if (!part.empty()) want.push_back(part);
  }
  // An empty tail would match every folder, and a shorter path would put the start of the
  // comparison before have.begin().
  if (want.empty() || have.size() < want.size()) return false;
  return std::equal(want.begin(), want.end(), have.end() - std::ptrdiff_t(want.size()));
}

fs::path ExportHome(const fs::path& editorDir) {
  const fs::path data = UserDataFolder();
  if (data.empty()) return editorDir;
  // Comes before the write test, because root would pass that test in the installed folder.
  // Creating files in a folder takes both write and search permission.
  if (IsInstalledProgramFolder(editorDir)) return data;
  if (::access(editorDir.c_str(), W_OK | X_OK) == 0) return editorDir;
  return data;
}

fs::path UserExportFolder() {
  const fs::path data = UserDataFolder();
  // Joining onto an empty path would give a relative "ScreenSave" in the current directory, so
  // empty is passed on.
  return data.empty() ? data : data / kExportFolder;
}

}  // namespace orvel
