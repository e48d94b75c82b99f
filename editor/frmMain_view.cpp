// The view control's events handed to the renderer, the mouse read-out, and opening a
// scene file named on the command line.
#include <QFile>
#include <QLabel>
#include <filesystem>

#include "editor/FileMessages.h"
#include "editor/frmMain.h"
#include "editor/mConstants.h"
#include "render/CXXX.h"
#include "scene/Numbers.h"
#include "scene/SharedState.h"

namespace orvel {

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

void frmMain::Draw() {
  if (Renderer) Renderer->Draw();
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

Status frmMain::OpenSceneFile(const QString& path) {
  const std::filesystem::path file(QFile::encodeName(path).toStdString());
  Status st = SceneFiles.Open(file, Scene, SceneFileOpen, CurrentKind);
  if (st) SceneIsKept();
  return st;
}

void frmMain::TellOpenFailure(const QString& path, const Status& failure) {
  FileErrorBox(Host(), this, OpenFailedText(path, failure.error()));
}

}  // namespace orvel
