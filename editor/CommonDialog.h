// The main window's file and colour dialog object: a filter, the chosen file name and
// colour, and the three dialogs, asked of the editor's platform.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace orvel {

class Platform;

class CommonDialog {
 public:
  CommonDialog(QWidget* owner, Platform& platform);

  // "description|pattern" pairs joined by "|", as the file dialogs read them.
  QString Filter = QStringLiteral("3D file(*.3dx)|*.3dx");
  QString FileName;   // the file chosen by the last file dialog
  int32_t Color = 0;  // packed RGB chosen by the last colour dialog
  QString DialogTitle = QStringLiteral("Выбор файла");  // title of the file dialogs
  QWidget* Options = nullptr;  // a row of choices the next file dialogs show, when set

  // Each returns false when the user cancels; on true FileName (or Color) holds the answer.
  // A name saved without an extension gets the filter's (".3dx", ".bmp").
  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();

  // The Filter written as the name filters of a Qt file dialog: "3D file(*.3dx)|*.3dx"
  // gives "3D file(*.3dx) (*.3dx)", "*.*|*.*" gives "*.* (*)". The dialog shows only the
  // description before the last parentheses (the desktop platform asks for that), so each filter
  // reads once, as written.
  static QString QtNameFilter(const QString& filter);
  // The extension of the filter's first pattern without the dot ("3dx" for "*.3dx"), or
  // empty for "*.*".
  static QString DefaultSuffix(const QString& filter);
  // `name` with "." and the suffix added when its file name has no extension.
  static QString WithDefaultSuffix(const QString& name, const QString& filter);

 private:
  QWidget* owner_;
  Platform& platform_;
};

}  // namespace orvel
