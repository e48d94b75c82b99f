// The editor's commands behind the toolbar and the menus: create, colour, wireframe,
// grid, background, About, the scene file commands, the model load and the BMP snapshot.
#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <string>

#include "editor/frmAbout.h"
#include "scene/Result.h"

class QAction;

namespace orvel {

class CXXX;
struct CreateCommand;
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
  // "Сохранить как…": always asks for a name, writes as Save does, and from then on Save
  // writes to that file without asking.
  void mnuFileSaveAs_Click();
  void mnuFExportModel_Click();
  void mnuLoadModel_Click();
  void mnuFSaveBMP_Click();
  void mnuScreenSave_Click();
  void mnuESolid_Click();
  void mnuEMove_Click();
  void mnuVGrids_Click();
  void mnuEBackColor_Click();
  void mnuHAbout_Click();
  void Toolbar1_ButtonClick(QAction* Button);

  // Opens a scene file as Open does after its dialog (the recent files and a dropped file
  // come here too); an undo step. True when it loaded.
  bool OpenPath(const QString& name);
  // Loads a model file as "Загрузить модель" does after its dialog (a dropped mesh file
  // comes here too), and says how it went.
  void LoadModelFrom(const QString& name);
  // Fills "Недавние файлы": one item per recent scene, disabled when the file is gone.
  void FillRecentMenu();

  // The dialogs, created on first use and kept for the run.
  frmColor& ColorForm();
  frmAbout& AboutForm();
  bool ColorFormCreated() const;
  bool AboutFormCreated() const { return about_ != nullptr; }

 protected:
  // Drops of a scene file on the window or its view.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void RunCreate(const CreateCommand& c);
  // Remembers a scene file opened or saved.
  void Remember(const QString& name);
  // The save dialog, then the write; the chosen file becomes Save's target when asked.
  void SaveUnderChosenName(bool becomesTarget);
  // A failed write told in a message box; a good one remembered among the recent files.
  void ReportSave(const std::filesystem::path& target, const Status& st);
  void ResetPanel();
  // Message box with an OK button and no icon (the model load's reports).
  void MsgBox(const QString& prompt, const QString& title);

  frmMain& form_;
  CXXX& renderer_;
  Lumen& view_;
  frmAbout* about_ = nullptr;
  // The name of the last Save under a chosen name when it failed, and the scene file it
  // was tried for: the next Save dialog of that scene proposes it again.
  QString failedName_;
  std::filesystem::path failedFor_;
};

// Fills the toolbar and connects the menu items and the toolbar of `form` to a Commands
// object that the form owns.
Commands& InstallCommands(frmMain& form, CXXX& renderer);

}  // namespace orvel
