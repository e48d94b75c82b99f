// What the editor tells the user when a file cannot be opened or saved: the program's own
// reasons in Russian, the system's texts as they are, and the box that shows them.
#pragma once

#include <QString>
#include <string>

class QWidget;

namespace orvel {

class Platform;

// The editor's title: the main window's caption and the title of its message boxes.
inline const QString kEditorTitle = QStringLiteral("3D ORVEL");

// A reason from the file layer as the user reads it: the program's own reasons (which the
// layer gives in English) in Russian, the system's texts as they are.
QString UserReason(const std::string& reason);

// "Не удалось открыть «file»: reason" and "Не удалось сохранить «file»: reason".
QString OpenFailedText(const QString& file, const std::string& reason);
QString SaveFailedText(const QString& file, const std::string& reason);

// The error box of a failed file command: the text, an OK button, the program's title.
void FileErrorBox(Platform& platform, QWidget* owner, const QString& text);

}  // namespace orvel
