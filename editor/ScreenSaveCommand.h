// The editor's "Создать заставку" command: the export beside the editor, a message box
// when it fails.
#pragma once

#include <QString>
#include <filesystem>

class QWidget;

namespace orvel {

class Platform;

inline const QString kScreenSaveFailPrompt = QStringLiteral("Программа не может создать заставку");
inline const QString kScreenSaveFailTitle = QStringLiteral("Обратитесь к разработчику");

// Exports the shared scene into the "ScreenSave" folder of the editor's own folder (the
// platform's program folder). Shows nothing on success, the failure box (critical icon,
// OK only) through the platform otherwise.
void RunScreenSaveExport(Platform& platform, QWidget* parent);

// The same with the editor's folder given.
void RunScreenSaveExport(Platform& platform, QWidget* parent,
                         const std::filesystem::path& editorDir);

}  // namespace orvel
