// The view control's events handed to the renderer, the mouse read-out, and opening a
// scene file named on the command line.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <filesystem>

#include "editor/EditHistory.h"
#include "editor/FileMessages.h"
#include "editor/RecentFiles.h"
#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "editor/mConstants.h"
#include "render/CXXX.h"
#include "scene/Numbers.h"
#include "scene/SharedState.h"

namespace orvel {

// Passes the view control's start-up, drawing and key events on to the renderer, shows the mouse
// position in the status bar, and turns a left click into a selection. The renderer pointer is set
// only in the third start stage and cleared again in Shutdown, so each handler that uses it tests
// it first. Opening a scene file returns its status, and the caller hands a failure to
// TellOpenFailure for the message box.
void frmMain::Init() {
  if (Renderer) Renderer->Init();
}

void frmMain::InitGL() {
  if (!Renderer) return;
  mConstants::Trace("InitGL");
  Renderer->InitGL();
  if (Lumen1) Lumen1->DrawGrid();
  mConstants::Trace("InitGL done");
}

// frameDrawn goes out last, and even without a renderer, so its listeners run once the edit and
// recovery steps of the frame are over.
void frmMain::Draw() {
  if (Renderer) Renderer->Draw();
  if (Edits) Edits->FrameDrawn();
  PrepareRecovery();
  emit frameDrawn();
}

void frmMain::KeyDown(int16_t& KeyCode, int16_t Shift) {
  if (Renderer) Renderer->KeyDown(KeyCode, Shift);
}

void frmMain::MouseMove(int16_t Button, int16_t Shift, float X, float Y) {
  (void)Button;
  (void)Shift;
  const char sep = DecimalSeparator();
  SBarPanels[1]->setText(QStringLiteral("X= ") + QString::fromStdString(ShortestText(X, sep)));
  SBarPanels[2]->setText(QStringLiteral("Y= ") + QString::fromStdString(ShortestText(Y, sep)));
}

void frmMain::MouseDown(int16_t Button, int16_t Shift, float X, float Y) {
  (void)Shift;
  if (Button != 1 || !Renderer) return;
  // With the camera tool on, a left drag turns the scene instead.
  const QAction* camer =
      Toolbar1 ? FindButton(*Toolbar1, QString::fromUtf8(kCameraToolKey)) : nullptr;
  if (camer && camer->isChecked()) return;
  // A click that hits nothing leaves the current selection as it is.
  if (const std::optional<PickedObject> hit = Renderer->PickObject(X, Y))
    SelectObject(hit->Kind, hit->Slot);
}

Status frmMain::OpenSceneFile(const QString& path) {
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  const Status st = SceneFiles.Open(file, Scene, SceneFileOpen, CurrentKind);
  // A failed open skips both steps, so the path does not enter the recent files.
  if (st) {
    SceneIsKept();
    RecentFiles::Add(path);
  }
  return st;
}

void frmMain::TellOpenFailure(const QString& path, const Status& failure) {
  FileErrorBox(Host(), this, OpenFailedText(path, failure.fault()));
}

}  // namespace orvel
