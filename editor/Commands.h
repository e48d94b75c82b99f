// The editor's commands behind the toolbar and the menus: create, colour, wireframe,
// grid, background, About, the scene file commands, the model load and the BMP snapshot.
#pragma once

#include <QObject>
#include <QString>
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
  bool ColorFormCreated() const;
  bool AboutFormCreated() const { return about_ != nullptr; }

 private:
  bool RunCreate(const QString& key);
  void ResetPanel();
  // Message box with an OK button and no icon (the model load's reports).
  void MsgBox(const QString& prompt, const QString& title);

  frmMain& form_;
  CXXX& renderer_;
  Lumen& view_;
  frmAbout* about_ = nullptr;
};

// Fills the toolbar and connects the menu items and the toolbar of `form` to a Commands
// object that the form owns.
Commands& InstallCommands(frmMain& form, CXXX& renderer);

}  // namespace orvel
