// The editor's commands behind the toolbar and the menus: create, colour, wireframe,
// grid, background, About, the scene file commands, the model load and the BMP snapshot.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "editor/frmAbout.h"

class QAction;

namespace orvel {

class CXXX;
class Lumen;
class frmColor;
class frmMain;

class Commands : public QObject {
  Q_OBJECT

 public:
  // `view` is the main view (the form's Lumen1 in the program).
  Commands(frmMain& form, CXXX& renderer, Lumen& view);

  // Message box with an OK button and no icon (the model load's reports).
  std::function<void(const QString& prompt, const QString& title)> MsgBox;
  // A failed Save, shown with the error's text.
  std::function<void(const QString& text)> ShowSaveError;
  // The screensaver export (the hidden "Создать заставку").
  std::function<void()> ScreenSaveExport;
  // Makes the About box's own view control; the default is the GL view widget.
  frmAbout::ViewFactory MakeAboutView;

  void mnuFileNew_Click();
  void mnuFileOpen_Click();
  void mnufileSave_Click();
  void mnuLoadModel_Click();
  void mnuFSaveBMP_Click();
  void mnuScreenSave_Click();
  void mnuESolid_Click();
  void mnuEMove_Click();
  void mnuVGrids_Click();
  void mnuEBackColor_Click();
  void mnuHAbout_Click();
  void Toolbar1_ButtonClick(QAction* Button);

  // The dialogs, created on first use and kept for the run.
  frmColor& ColorForm();
  frmAbout& AboutForm();
  bool ColorFormCreated() const { return color_ != nullptr; }
  bool AboutFormCreated() const { return about_ != nullptr; }

 private:
  bool RunCreate(const QString& key);
  void ResetPanel();

  frmMain& form_;
  CXXX& renderer_;
  Lumen& view_;
  frmColor* color_ = nullptr;
  frmAbout* about_ = nullptr;
};

// The mouse pointer while the BMP snapshot works: the hourglass when `busy`, the default
// pointer again after.
void ShowBusyPointer(bool busy);

// Fills the toolbar, connects the menu items and the toolbar of `form` to a Commands
// object that the form owns, makes the form's colour dialog hook show frmColor and lets
// the snapshot show the hourglass.
Commands& InstallCommands(frmMain& form, CXXX& renderer);

}  // namespace orvel
