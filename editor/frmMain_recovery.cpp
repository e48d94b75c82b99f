// The unsaved scene kept in the recovery file, offered at the next start, and the window's
// end by every path (Esc, "Выход", the close box, the end signals).

#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "editor/FileMessages.h"
#include "editor/frmMain.h"
#include "scene/KindNames.h"
#include "scene/SharedState.h"

namespace orvel {

std::optional<FileStamp> frmMain::KeptStamp() const {
  return SceneFileOpen != kFalse ? SceneFiles.SeenStamp() : std::nullopt;
}

std::filesystem::path frmMain::KeptScenePath() const {
  return SceneFileOpen != kFalse ? SceneFiles.OpenedPath() : std::filesystem::path();
}

Status frmMain::RefreshRecovery() {
  const Status st = Recovery.Keep(Scene, KeptScenePath(), KeptStamp());
  if (!st)
    std::fprintf(stderr, "orvel: the unsaved scene could not be kept in %s: %s\n",
                 Recovery.Path().empty() ? Recovery.Folder().c_str() : Recovery.Path().c_str(),
                 st.error().c_str());
  return st;
}

void frmMain::PrepareRecovery() {
  const std::filesystem::path path = KeptScenePath();
  const std::optional<FileStamp> stamp = KeptStamp();
  if (preparedValid_ && Scene == preparedScene_ && path == preparedPath_ && stamp == preparedStamp_)
    return;
  Recovery.Prepare(Scene, path, stamp);
  preparedStamp_ = stamp;
  preparedScene_ = Scene;
  preparedPath_ = path;
  preparedValid_ = true;
}

void frmMain::SceneIsKept() {
  Recovery.SetBaseline(Scene);
  (void)RefreshRecovery();  // removes a recovery file this run holds
}

void frmMain::OfferRecovery() {
  if (ending_) return;  // ended while the start-up was still asking something
  // The newest scene an ended editor left; it stays on disk (locked by this run) while the
  // question shows, so an end meanwhile loses nothing.
  auto kept = Recovery.OfferNewest();
  if (!kept) return;
  const BoxAnswer answer = platform_.MessageBox(
      {this, BoxIcon::Question, kEditorTitle,
       RestoreQuestion(
           kept->scenePath,
           QFileInfo(QFile::decodeName(Recovery.OfferedPath().string().c_str())).lastModified()),
       BoxButtons::YesNo});
  if (ending_) return;  // ended while asking: the file is offered again next time
  if (answer != BoxAnswer::Yes) {
    Recovery.Decline();
    return;
  }
  Scene = std::move(kept->scene);
  CurrentKind = 0;
  ClearLists();
  if (!kept->scenePath.empty()) {
    // A scene of a file saves to that file; what the file holds now needs no keeping.
    SceneFiles.Adopt(kept->scenePath, kept->sceneStamp);
    SceneFileOpen = kTrue;
    auto onDisk = ReadSceneFile(kept->scenePath, FileKinds::RegularOnly);
    if (onDisk)
      Recovery.SetBaseline(onDisk.value());
    else
      Recovery.ClearBaseline();
  } else {
    // A scene of no file: Save asks for a name, and the file stays until then.
    SceneFileOpen = kFalse;
    SceneFiles.Forget();
    Recovery.ClearBaseline();
  }
  // The offered file is now this run's own, refreshed as the scene changes.
  Recovery.Accept();
  (void)RefreshRecovery();
}

void frmMain::EndBySignal() {
  endingBySignal_ = true;
  if (askingToEnd_ && !ending_) {
    // A logout while the end's question shows (the window is inside its close already):
    // nobody will answer it.
    KeepElsewhere();
    ending_ = true;
    platform_.Quit();
    return;
  }
  close();
}

void frmMain::closeEvent(QCloseEvent* event) {
  if (ending_) {
    event->accept();
    return;
  }
  if (askingToEnd_) {
    event->ignore();  // the question is already open
    return;
  }
  // Every way out passes here (Esc, "Выход", the close box, the end signals): the unsaved
  // scene is kept without asking, unless keeping it fails.
  const Status kept = RefreshRecovery();
  if (!kept) {
    if (endingBySignal_) {
      KeepElsewhere();
    } else {
      askingToEnd_ = true;
      const BoxAnswer answer = platform_.MessageBox(
          {this, BoxIcon::Warning, kEditorTitle,
           QStringLiteral("Не удалось сохранить несохранённую сцену в «%1»: %2. "
                          "Выйти без сохранения?")
               .arg(QFile::decodeName(RecoveryPlace().c_str()), UserReason(kept.fault())),
           BoxButtons::YesNo, true});
      askingToEnd_ = false;
      if (ending_) {  // ended by a signal while asking
        event->accept();
        return;
      }
      if (answer != BoxAnswer::Yes) {
        event->ignore();
        return;
      }
    }
  }
  event->accept();
  ending_ = true;
  platform_.Quit();
}

std::filesystem::path frmMain::RecoveryPlace() const {
  return Recovery.Path().empty() ? Recovery.Folder() : Recovery.Path();
}

void frmMain::KeepElsewhere() {
  namespace fs = std::filesystem;
  const fs::path scenePath = KeptScenePath();
  for (const fs::path& place : Recovery.SecondPlaces(scenePath)) {
    std::error_code ec;
    if (fs::create_directory(place.parent_path(), ec))
      fs::permissions(place.parent_path(), fs::perms::owner_all, ec);
    if (Recovery.WriteTo(place, Scene, scenePath, KeptStamp())) {
      std::fputs(KeptElsewhereNote(place).c_str(), stderr);
      return;
    }
  }
  std::fprintf(stderr, "orvel: the unsaved scene could not be kept anywhere\n");
}

}  // namespace orvel
