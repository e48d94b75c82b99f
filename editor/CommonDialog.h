// The main window's file and colour dialog object: a filter, the chosen file name and
// colour, and the three dialogs, each replaceable (tests put scripted answers there).
#pragma once

#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace orvel {

class CommonDialog {
 public:
  explicit CommonDialog(QWidget* owner = nullptr);

  // "description|pattern" pairs joined by "|", as the file dialogs read them.
  QString Filter = QStringLiteral("3D file(*.3dx)|*.3dx");
  QString FileName;     // the file chosen by the last file dialog
  int32_t Color = 0;    // packed RGB chosen by the last colour dialog

  // Each returns false when the user cancels; on true FileName (or Color) holds the answer.
  std::function<bool(CommonDialog&)> showOpen;
  std::function<bool(CommonDialog&)> showSave;
  std::function<bool(CommonDialog&)> showColor;

  bool ShowOpen() { return showOpen && showOpen(*this); }
  bool ShowSave() { return showSave && showSave(*this); }
  bool ShowColor() { return showColor && showColor(*this); }

  // The Filter written as the name filter of a Qt file dialog ("3D file(*.3dx) (*.3dx)").
  static QString QtNameFilter(const QString& filter);

 private:
  QWidget* owner_;
};

}  // namespace orvel
