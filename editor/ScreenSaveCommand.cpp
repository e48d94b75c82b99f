// The export command: editor folder from the application, failure shown in a box.
#include "editor/ScreenSaveCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>

#include "editor/ScreenSaveExport.h"
#include "scene/SharedState.h"

namespace orvel {

std::function<void(QWidget*, const QString&, const QString&)> ScreenSaveFailureBox =
    [](QWidget* parent, const QString& prompt, const QString& title) {
      QMessageBox::critical(parent, title, prompt, QMessageBox::Ok);
    };

void RunScreenSaveExport(QWidget* parent) {
  RunScreenSaveExport(parent,
                      std::filesystem::path(
                          QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()));
}

void RunScreenSaveExport(QWidget* parent, const std::filesystem::path& editorDir) {
  if (!ExportScreenSaver(editorDir, Scene) && ScreenSaveFailureBox)
    ScreenSaveFailureBox(parent, kScreenSaveFailPrompt, kScreenSaveFailTitle);
}

}  // namespace orvel
