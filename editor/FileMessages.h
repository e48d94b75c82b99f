// What the editor tells the user when a file cannot be opened or saved: the fault in
// Russian from the one table (editor/FaultRussian), and the box that shows it.
#pragma once

#include <QString>
#include <filesystem>

#include "scene/Fault.h"

class QDateTime;
class QStatusBar;
class QWidget;

namespace orvel {

class Platform;

// The editor's title: the main window's caption and the title of its message boxes.
inline const QString kEditorTitle = QStringLiteral("3D ORVEL");

// A fault as the user reads it, in Russian.
QString UserReason(const Fault& fault);

// "Не удалось открыть «file»: reason" and "Не удалось сохранить «file»: reason".
QString OpenFailedText(const QString& file, const Fault& fault);
QString SaveFailedText(const QString& file, const Fault& fault);

// The start's question about a kept scene: its file's name (or "без имени") and when it
// was kept.
QString RestoreQuestion(const std::filesystem::path& scene, const QDateTime& kept);

// The error box of a failed file command: the text, an OK button, the program's title.
void FileErrorBox(Platform& platform, QWidget* owner, const QString& text);

// "Сохранено: NAME" in the status bar for a few seconds, after a file was written.
void ShowSaved(QStatusBar* bar, const QString& file);
inline constexpr int kSavedMessageMs = 5000;

}  // namespace orvel
