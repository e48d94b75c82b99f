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
  int FilterIndex = 0;         // the filter of the Filter the last save dialog was left on

  // Each returns false when the user cancels; on true FileName (or Color) holds the answer.
  // A name saved without an extension gets the chosen filter's (".3dx", ".bmp"); a name
  // with the extension of one of the filters keeps it.
  bool ShowOpen();
  bool ShowSave();
  bool ShowColor();

  // The Filter written as the name filters of a Qt file dialog: "3D file(*.3dx)|*.3dx"
  // gives "3D file(*.3dx) (*.3dx)", "*.*|*.*" gives "*.* (*)". The dialog shows only the
  // description before the last parentheses (the desktop platform asks for that), so each filter
  // reads once, as written.
  static QString QtNameFilter(const QString& filter);
  // The extensions of the filter at `index` without their dots ("glb", "gltf" for
  // "*.glb;*.gltf"); "/" for the pattern "*/", which stands for a folder.
  static QStringList Suffixes(const QString& filter, int index);
  // The index of the first filter one of whose extensions `name` ends in (any letter
  // case), or -1; a folder's filter ("*/") is never the one a name names.
  static int FilterOfName(const QString& filter, const QString& name);
  // `name` as the filter at `index` saves it: kept when it ends in an extension of any of
  // the filters or in "/"; else, when its file name has no extension, with the chosen
  // filter's first extension (or "/" for a folder) added.
  static QString WithChosenSuffix(const QString& name, const QString& filter, int index);
  // WithChosenSuffix with the first filter.
  static QString WithDefaultSuffix(const QString& name, const QString& filter);

 private:
  QWidget* owner_;
  Platform& platform_;
};

}  // namespace orvel
