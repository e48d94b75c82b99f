// What the export dialogs remember between runs: the picture and animation dialogs' last
// choices, and each export's last folder and file type, in the editor's settings.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>

#include "editor/frmExportPicture.h"

namespace orvel {

enum class ExportKind { Picture, Animation, Model };

// The dialog's last accepted choices; none before the first export.
std::optional<AnimationChoice> LastChoice(ExportKind kind);
void KeepChoice(ExportKind kind, const AnimationChoice& choice);

// The name a save dialog of `filter` proposes: the scene's base name with the extension of
// the type written last (else the filter's first), in the folder written to last (else the
// scene's). Without a scene file, only the folder ("…/"), or nothing.
QString ProposedName(ExportKind kind, const std::filesystem::path& scene, const QString& filter);
// Remembers the folder of a file written and the type it was written as.
void KeepName(ExportKind kind, const QString& written, int filterIndex);

}  // namespace orvel
