// The export command: editor folder from the platform, failure shown in a box.
#include "editor/ScreenSaveCommand.h"

#include "editor/Platform.h"
#include "editor/ScreenSaveExport.h"
#include "scene/SharedState.h"

namespace orvel {

void RunScreenSaveExport(Platform& platform, QWidget* parent) {
  RunScreenSaveExport(platform, parent, platform.ProgramFolder());
}

void RunScreenSaveExport(Platform& platform, QWidget* parent,
                         const std::filesystem::path& editorDir) {
  if (!ExportScreenSaver(editorDir, Scene))
    platform.MessageBox({parent, BoxIcon::Critical, kScreenSaveFailTitle, kScreenSaveFailPrompt});
}

}  // namespace orvel
