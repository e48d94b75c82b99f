// The editor's commands behind the toolbar and the menus: create, colour, wireframe,
// grid, background, About, the scene file commands, the model load and the BMP snapshot.
#include "editor/Commands.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPalette>
#include <QScrollBar>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <optional>
#include <type_traits>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/ExportMemory.h"
#include "editor/FileMessages.h"
#include "editor/MenuTable.h"
#include "editor/ModelFileOptions.h"
#include "editor/PanelBars.h"
#include "editor/PictureExport.h"
#include "editor/RecentFiles.h"
#include "editor/ScreenSaveCommand.h"
#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "exchange/MeshRead.h"
#include "exchange/MeshWrite.h"
#include "export/SaveViewBMP.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "render/ModelLoad.h"
#include "scene/PackedRgb.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"

namespace orvel {
namespace {

const QString kSceneFilter = QStringLiteral("3D file(*.3dx)|*.3dx");

// A name from a file dialog as a path.
std::filesystem::path PathOf(const QString& name) {
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString NameOf(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// The name proposed for a picture or model of the scene: the scene file's folder and base
// name with `extension`, or no name while the scene has no file. Never the scene file itself.
QString SiblingNameFor(const std::filesystem::path& scene, const char* extension) {
  if (scene.empty()) return {};
  std::filesystem::path sibling = scene;
  sibling.replace_extension(extension);
  if (sibling == scene) return {};  // a scene already named so
  return NameOf(sibling);
}

QString PictureNameFor(const std::filesystem::path& scene) { return SiblingNameFor(scene, ".bmp"); }

// The model export's formats, glTF first; its first pattern gives a bare name ".glb".
const QString kModelFilter = QString::fromStdString(exchange::ExportFilter());

// Makes one undo step of a command: what it changes, and what the following frames
// change until the next step opens.
class CommandStep {
 public:
  CommandStep(frmMain& form, StepKind kind) : history_(*form.Edits) { history_.BeginCommand(kind); }
  ~CommandStep() { history_.EndCommand(); }
  CommandStep(const CommandStep&) = delete;
  CommandStep& operator=(const CommandStep&) = delete;

 private:
  EditHistory& history_;
};

// What a drag carries that the editor takes: the first local file that is a scene
// (*.3dx, opened) or a mesh (loaded as the model); nothing for any other.
struct Dropped {
  QString name;
  bool mesh = false;
};
std::optional<Dropped> DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (!url.isLocalFile()) continue;
    const QString name = url.toLocalFile();
    if (name.endsWith(QStringLiteral(".3dx"), Qt::CaseInsensitive)) return Dropped{name, false};
    if (exchange::MeshFormatOf(PathOf(name))) return Dropped{name, true};
  }
  return std::nullopt;
}

}  // namespace

Commands::Commands(frmMain& form, CXXX& renderer, Lumen& view)
    : QObject(&form), form_(form), renderer_(renderer), view_(view) {}

frmColor& Commands::ColorForm() { return form_.ColorForm(); }
bool Commands::ColorFormCreated() const { return form_.ColorFormCreated(); }

frmAbout& Commands::AboutForm() {
  if (!about_) about_ = new frmAbout(view_, &form_, form_.Host());
  return *about_;
}

void Commands::MsgBox(const QString& prompt, const QString& title) {
  form_.Host().MessageBox({&form_, BoxIcon::None, title, prompt});
}

// --- Scene file commands -------------------------------------------------------------

void Commands::mnuFileNew_Click() {
  const CommandStep step(form_, StepKind::NewScene);
  ops::NewScene(Scene, SceneFileOpen, CurrentKind);
  form_.SceneFiles.Forget();
  form_.SceneIsKept();
}

void Commands::mnuFileOpen_Click() {
  auto& dlg = form_.CommonDialog1;
  if (!dlg.ShowOpen()) return;
  OpenPath(dlg.FileName);
}

bool Commands::OpenPath(const QString& name) {
  const CommandStep step(form_, StepKind::Open);
  // A file that does not load leaves everything as it was, and the user is told.
  if (const Status st = form_.OpenSceneFile(name); !st) {
    form_.TellOpenFailure(name, st);
    return false;
  }
  FillRecentMenu();
  return true;
}

void Commands::Remember(const QString& name) {
  RecentFiles::Add(name);
  FillRecentMenu();
}

void Commands::FillRecentMenu() {
  QMenu* menu = form_.mnuFileRecent;
  menu->clear();
  const QStringList files = RecentFiles::Load();
  for (int i = 0; i < files.size(); ++i) {
    const QString name = files[i];
    // "&" in a menu text marks the key letter; a path's own "&" is doubled to show.
    QString shown = QDir::toNativeSeparators(name);
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    QAction* item = menu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    item->setData(name);
    item->setEnabled(QFileInfo::exists(name));
    connect(item, &QAction::triggered, this, [this, name] { OpenPath(name); });
  }
  menu->menuAction()->setEnabled(!files.isEmpty());
}

bool Commands::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::WinIdChange:
      // The form's native window is made: drags over any part of it arrive there first.
      if (watched == &form_ && form_.windowHandle()) form_.windowHandle()->installEventFilter(this);
      return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (!DroppedFile(e->mimeData())) return false;
      e->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      const auto dropped = DroppedFile(e->mimeData());
      if (!dropped) return false;
      e->acceptProposedAction();
      if (dropped->mesh)
        LoadModelFrom(dropped->name);
      else if (OpenPath(dropped->name))
        form_.ClearLists();  // as the toolbar's "Open" leaves them
      return true;
    }
    default: return false;
  }
}

void Commands::mnufileSave_Click() {
  if (SceneFileSession::SaveNeedsName(SceneFileOpen)) {
    SaveUnderChosenName(false);
    return;
  }
  const std::filesystem::path target = form_.SceneFiles.OpenedPath();
  if (form_.SceneFiles.TargetChangedOnDisk()) {
    const BoxAnswer answer = form_.Host().MessageBox(
        {&form_, BoxIcon::Question, kEditorTitle,
         QStringLiteral("Файл «%1» изменён другой программой. Заменить его?").arg(NameOf(target)),
         BoxButtons::YesNo, true});
    if (answer != BoxAnswer::Yes) return;
  }
  ReportSave(target, form_.SceneFiles.SaveToOpened(Scene));
}

void Commands::mnuFileSaveAs_Click() { SaveUnderChosenName(true); }

// A save dialog is titled as the command that opened it; the others keep the usual title.
class DialogTitled {
 public:
  DialogTitled(CommonDialog& dlg, QAction* command) : dlg_(dlg), usual_(dlg.DialogTitle) {
    dlg_.DialogTitle = command->text();
  }
  ~DialogTitled() { dlg_.DialogTitle = usual_; }
  DialogTitled(const DialogTitled&) = delete;
  DialogTitled& operator=(const DialogTitled&) = delete;

 private:
  CommonDialog& dlg_;
  QString usual_;
};

void Commands::mnuFExportModel_Click() {
  auto& dlg = form_.CommonDialog1;
  const DialogTitled titled(dlg, form_.mnuFExportModel);
  ModelFileOptions options(ModelFileOptions::Use::Export);
  dlg.Filter = kModelFilter;
  dlg.FileName = ProposedName(ExportKind::Model, form_.SceneFiles.ScenePath(), kModelFilter);
  dlg.Options = &options;
  const bool chosen = dlg.ShowSave();
  dlg.Options = nullptr;
  dlg.Filter = kSceneFilter;
  if (!chosen) return;
  options.Remember();
  const QString name = dlg.FileName;
  KeepName(ExportKind::Model, name, dlg.FilterIndex);
  Status written = Status::Ok();
  {
    const BusyPointer busy(form_.Host());
    written = exchange::WriteMeshFiles(renderer_.ExportMeshes(), PathOf(name),
                                       options.ExportOptionsFor(PathOf(name)));
  }
  if (!written) return FileErrorBox(form_.Host(), &form_, SaveFailedText(name, written.fault()));
  ShowSaved(form_.SBar, name);
}

void Commands::SaveUnderChosenName(bool becomesTarget) {
  auto& dlg = form_.CommonDialog1;
  // The dialog proposes the scene's own file, never a picture saved meanwhile; after a
  // failed Save of this scene, the name that was tried.
  const std::filesystem::path& scene = form_.SceneFiles.ScenePath();
  dlg.FileName = !failedName_.isEmpty() && failedFor_ == scene ? failedName_ : NameOf(scene);
  const DialogTitled titled(dlg, becomesTarget ? form_.mnuFileSaveAs : form_.mnufileSave);
  if (!dlg.ShowSave()) return;
  // A scene is a scene file whatever filter the dialog was left with ("*.*" after a model).
  dlg.FileName = CommonDialog::WithDefaultSuffix(dlg.FileName, kSceneFilter);
  const std::filesystem::path target = PathOf(dlg.FileName);
  const Status st = becomesTarget ? form_.SceneFiles.SaveAsTarget(target, Scene, SceneFileOpen)
                                  : form_.SceneFiles.SaveAs(target, Scene);
  failedName_ = st ? QString() : dlg.FileName;
  failedFor_ = form_.SceneFiles.ScenePath();
  ReportSave(target, st);
}

void Commands::ReportSave(const std::filesystem::path& target, const Status& st) {
  if (!st) {
    FileErrorBox(form_.Host(), &form_, SaveFailedText(NameOf(target), st.fault()));
    return;
  }
  form_.SceneIsKept();
  Remember(NameOf(target));
}

void Commands::mnuEMove_Click() {
  const CommandStep step(form_, StepKind::Delete);
  ops::DeleteObject(Scene, CurrentKind, CurrentSlot);
  form_.ClearLists();
}

// --- Model and snapshot --------------------------------------------------------------

void Commands::mnuLoadModel_Click() {
  auto& dlg = form_.CommonDialog1;
  ModelFileOptions options(ModelFileOptions::Use::Load);
  dlg.Filter = QStringLiteral("*.*|*.*");
  dlg.Options = &options;
  const bool chosen = dlg.ShowOpen();
  dlg.Options = nullptr;
  if (!chosen) return;  // a cancelled dialog leaves the model as it was
  options.Remember();
  LoadModelFrom(dlg.FileName);
}

void Commands::LoadModelFrom(const QString& name) {
  // The mesh options as "Загрузить модель" last left them, for a dropped file too.
  const ModelFileOptions remembered(ModelFileOptions::Use::Load);
  if (LoadSharedModel(PathOf(name), {.up = remembered.Frame().up})) {
    MsgBox(QString::fromUtf8("Загрузка модели завершена"), QString::fromUtf8("Поздравляем"));
  } else {
    MsgBox(QString::fromUtf8("Загрузка модели завершена некорректно"),
           QString::fromUtf8("Извинити"));
  }
}

void Commands::mnuFSaveBMP_Click() {
  renderer_.m_Grids = false;
  // The picture is the scene, without the selection's outline.
  const bool outline = renderer_.OutlineSelection;
  renderer_.OutlineSelection = false;
  auto& dlg = form_.CommonDialog1;
  dlg.Filter = QStringLiteral("Windows BMP|*.bmp");
  dlg.FileName = PictureNameFor(form_.SceneFiles.ScenePath());
  Status written = Status::Ok();
  QString picture;
  const DialogTitled titled(dlg, form_.mnuFSaveBMP);
  if (dlg.ShowSave()) {
    picture = dlg.FileName;
    view_.Redraw();
    const BusyPointer busy(form_.Host());
    // The pixels are read from the view's own context and framebuffer.
    view_.MakeCurrent();
    written = mSaveBMP::WriteViewBMP(QFile::encodeName(picture).toStdString(), 0, 0,
                                     view_.ViewWidth(), view_.ViewHeight());
  }
  dlg.Filter = kSceneFilter;
  renderer_.m_Grids = true;
  renderer_.OutlineSelection = outline;
  if (!written) return FileErrorBox(form_.Host(), &form_, SaveFailedText(picture, written.fault()));
  if (!picture.isEmpty()) ShowSaved(form_.SBar, picture);
}

void Commands::mnuScreenSave_Click() { RunScreenSaveExport(form_.Host(), &form_); }

// --- Edit and view menu --------------------------------------------------------------

void Commands::mnuESolid_Click() {
  const CommandStep step(form_, StepKind::Wireframe);
  QAction* item = form_.mnuESolid;
  const bool known = CurrentKind >= 1 && CurrentKind <= 9;
  if (item->isChecked()) {
    item->setChecked(false);
    if (known) WithTable(Scene, CurrentKind, [](auto& t) { t.Wire[CurrentSlot] = 0; });
  } else {
    if (!known) return;
    WithTable(Scene, CurrentKind, [](auto& t) { t.Wire[CurrentSlot] = 1; });
    item->setChecked(true);
  }
}

void Commands::mnuVGrids_Click() {
  QAction* item = form_.mnuVGrids;
  if (item->isChecked()) {
    renderer_.m_Grids = false;
    item->setChecked(false);
  } else {
    item->setChecked(true);
    renderer_.m_Grids = true;
  }
}

void Commands::mnuEBackColor_Click() {
  auto& dlg = form_.CommonDialog1;
  if (!dlg.ShowColor()) return;  // cancelled: the background stays
  view_.SetBackColor(dlg.Color);
}

void Commands::mnuHAbout_Click() { AboutForm().ShowModal(); }

// --- Toolbar -------------------------------------------------------------------------

void Commands::ResetPanel() { form_.ResetPanel(frmMain::PanelReset::ForCreate); }

void Commands::RunCreate(const CreateCommand& c) {
  ResetPanel();
  if (c.setUp) c.setUp(form_);
  for (PanelBar bar : c.disabled) (form_.*PanelBarRowOf(bar).bar)->setEnabled(false);
  CurrentKind = c.kind;
  form_.EndStoreHoldBack();
  c.add(renderer_);
}

void Commands::Toolbar1_ButtonClick(QAction* Button) {
  // The file buttons open steps of their own; zoom and the camera tool change no scene.
  const ToolbarRow* row = ToolbarRowOf(ButtonKey(Button));
  const CommandStep step(form_, row ? row->step : StepKind::Create);
  form_.ClearLists();
  if (!row) return;
  if (row->create)
    RunCreate(*row->create);
  else if (row->run)
    row->run({*this, renderer_, view_}, Button);
}

// --- Wiring --------------------------------------------------------------------------

Commands& InstallCommands(frmMain& form, CXXX& renderer) {
  auto* c = new Commands(form, renderer, *form.Lumen1);
  FillToolbar(*form.Toolbar1);
  QObject::connect(form.Toolbar1, &QToolBar::actionTriggered, c,
                   [c](QAction* a) { c->Toolbar1_ButtonClick(a); });
  ConnectMenuRows(form, *c);
  InstallPictureExport(form, renderer, *form.Lumen1, c);
  c->FillRecentMenu();
  // Filled again as "Файл" opens, so a scene the start-up opened enables the submenu too.
  for (QMenu* menu : {form.mnuFile, form.mnuFileRecent})
    QObject::connect(menu, &QMenu::aboutToShow, c, [c] { c->FillRecentMenu(); });
  // A scene file dropped anywhere on the window opens: the top-level window sees every
  // drag first (its filter is installed once it exists), the form and the view take the
  // drags that are sent to them directly.
  for (QWidget* target : {static_cast<QWidget*>(&form), form.Lumen1Widget}) {
    target->setAcceptDrops(true);
    target->installEventFilter(c);
  }
  if (auto* view = qobject_cast<LumenWidget*>(form.Lumen1Widget))
    view->Surface()->installEventFilter(c);
  if (QWindow* top = form.windowHandle()) top->installEventFilter(c);
  // The view shows which object is selected, in the highlight colour.
  const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  renderer.OutlineColour = PackRgb(highlight.red(), highlight.green(), highlight.blue());
  renderer.OutlineSelection = true;
  return *c;
}

}  // namespace orvel
