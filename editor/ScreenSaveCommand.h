// The editor's "Создать заставку" command: the export beside the editor, a message box
// when it fails.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>

class QWidget;

namespace orvel {

inline const QString kScreenSaveFailPrompt = QStringLiteral("Программа не может создать заставку");
inline const QString kScreenSaveFailTitle = QStringLiteral("Обратитесь к разработчику");

// Shows the failure box (critical icon, OK only). Tests replace it.
extern std::function<void(QWidget* parent, const QString& prompt, const QString& title)>
    ScreenSaveFailureBox;

// Exports the shared scene into the "ScreenSave" folder of the editor's own folder.
// Shows nothing on success.
void RunScreenSaveExport(QWidget* parent);

// The same with the editor's folder given.
void RunScreenSaveExport(QWidget* parent, const std::filesystem::path& editorDir);

}  // namespace orvel
