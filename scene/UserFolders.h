// The per-user data folder of orvel, after the freedesktop base-directory rules.
#pragma once

#include <filesystem>

namespace orvel {

// The export folder's name, beside the editor or in the user's data folder.
inline constexpr const char* kExportFolder = "ScreenSave";

// $XDG_DATA_HOME/orvel when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/orvel; empty when neither variable gives a folder.
std::filesystem::path UserDataFolder();

// True for the folder the install puts the programs in (…/libexec/orvel): it belongs to
// the system even where the user (root) may write it.
bool IsInstalledProgramFolder(const std::filesystem::path& dir);

// Where an editor in `editorDir` prepares its "ScreenSave" export folder: an installed
// editor always in the user's data folder; any other beside itself when it may write
// there, else in the user's data folder.
std::filesystem::path ExportHome(const std::filesystem::path& editorDir);

// The exported screensaver's folder in the user's data folder (empty without one).
std::filesystem::path UserExportFolder();

}  // namespace orvel
