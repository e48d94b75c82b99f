// Prepares the "ScreenSave" folder beside a build-tree editor (or in the user's data folder
// for an installed editor and one whose folder cannot be written): the screensaver program copied
// as "ScreenSave.scr" and the scene as "basa.dll".
#pragma once

#include <filesystem>

#include "scene/Result.h"
#include "scene/Scene.h"
#include "scene/UserFolders.h"

namespace orvel {

inline constexpr const char* kShippedSaver = "Nimbrel.dll";
inline constexpr const char* kExportedSaver = "ScreenSave.scr";
inline constexpr const char* kExportedScene = "basa.dll";

// Creates "ScreenSave" in ExportHome(editorDir) when missing (refuses one that is not a real
// folder), deletes the files directly inside it (links as links, sub-folders stay),
// copies "Nimbrel.dll" there as "ScreenSave.scr" with its permissions and writes the
// scene as "basa.dll". Stops at the first failing step; earlier steps stay done.
Status ExportScreenSaver(const std::filesystem::path& editorDir, const SceneRecord& scene);

}  // namespace orvel
