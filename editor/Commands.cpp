// The editor's commands behind the toolbar and the menus: create, colour, wireframe,
// grid, background, About, the scene file commands, the model load and the BMP snapshot.
#include "editor/Commands.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolBar>
#include <filesystem>
#include <type_traits>

#include "editor/FileMessages.h"
#include "editor/ScreenSaveCommand.h"
#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "export/SaveViewBMP.h"
#include "render/CXXX.h"
#include "render/ModelFile.h"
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

// The snapshot's proposed name: the scene file's folder and base name with ".bmp", or no
// name while the scene has no file. Never the scene file itself.
QString PictureNameFor(const std::filesystem::path& scene) {
  if (scene.empty()) return {};
  std::filesystem::path picture = scene;
  picture.replace_extension(".bmp");
  return NameOf(picture);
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
  ops::NewScene(Scene, SceneFileOpen, CurrentKind);
  form_.SceneFiles.Forget();
  form_.SceneIsKept();
}

void Commands::mnuFileOpen_Click() {
  auto& dlg = form_.CommonDialog1;
  if (!dlg.ShowOpen()) return;
  // A file that does not load leaves everything as it was, and the user is told.
  if (const Status st = form_.OpenSceneFile(dlg.FileName); !st)
    form_.TellOpenFailure(dlg.FileName, st);
}

void Commands::mnufileSave_Click() {
  Status st;
  std::filesystem::path target;
  if (!SceneFileSession::SaveNeedsName(SceneFileOpen)) {
    target = form_.SceneFiles.OpenedPath();
    st = form_.SceneFiles.SaveToOpened(Scene);
  } else {
    auto& dlg = form_.CommonDialog1;
    // The dialog proposes the scene's own file, never a picture saved meanwhile.
    dlg.FileName = NameOf(form_.SceneFiles.ScenePath());
    if (!dlg.ShowSave()) return;
    target = PathOf(dlg.FileName);
    st = form_.SceneFiles.SaveAs(target, Scene);
  }
  if (!st) {
    FileErrorBox(form_.Host(), &form_, SaveFailedText(NameOf(target), st.error()));
    return;
  }
  form_.SceneIsKept();
}

void Commands::mnuEMove_Click() {
  ops::DeleteObject(Scene, CurrentKind, CurrentSlot);
  form_.ClearLists();
}

// --- Model and snapshot --------------------------------------------------------------

void Commands::mnuLoadModel_Click() {
  auto& dlg = form_.CommonDialog1;
  dlg.Filter = QStringLiteral("*.*|*.*");
  if (!dlg.ShowOpen()) return;  // a cancelled dialog leaves the model as it was
  if (LoadModelFile(PathOf(dlg.FileName))) {
    ModelLoaded = kTrue;
    MsgBox(QString::fromUtf8("Загрузка модели завершена"), QString::fromUtf8("Поздравляем"));
  } else {
    ModelLoaded = kFalse;
    MsgBox(QString::fromUtf8("Загрузка модели завершена некорректно"),
           QString::fromUtf8("Извинити"));
  }
}

void Commands::mnuFSaveBMP_Click() {
  renderer_.m_Grids = false;
  auto& dlg = form_.CommonDialog1;
  dlg.Filter = QStringLiteral("Windows BMP|*.bmp");
  dlg.FileName = PictureNameFor(form_.SceneFiles.ScenePath());
  Status written = Status::Ok();
  QString picture;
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
  if (!written) FileErrorBox(form_.Host(), &form_, SaveFailedText(picture, written.error()));
}

void Commands::mnuScreenSave_Click() { RunScreenSaveExport(form_.Host(), &form_); }

// --- Edit and view menu --------------------------------------------------------------

void Commands::mnuESolid_Click() {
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

bool Commands::RunCreate(const QString& key) {
  frmMain& f = form_;
  auto disable = [](std::initializer_list<QScrollBar*> bars) {
    for (QScrollBar* b : bars) b->setEnabled(false);
  };
  if (key == "box" || key == QString::fromUtf8("куб")) {
    ResetPanel();
    if (key == "box") disable({f.HScroll1, f.HScroll2, f.HScroll9});
    CurrentKind = kCube;
    f.EndStoreHoldBack();
    renderer_.DrawКубы(0, 0, 0, 1.0f);
  } else if (key == "sphere") {
    ResetPanel();
    disable({f.HScroll1, f.HScroll2, f.HScroll9});
    CurrentKind = kSphere;
    f.EndStoreHoldBack();
    renderer_.DrawСферы(0, 0, 0, 1);
  } else if (key == "cone") {
    ResetPanel();
    disable({f.HScroll3, f.HScroll4, f.HScroll5, f.HScroll2, f.HScroll9});
    CurrentKind = kCone;
    f.EndStoreHoldBack();
    renderer_.DrawКонусы(0, 0, 0, 1.0f, 0.1f);
  } else if (key == "cylinder") {
    ResetPanel();
    disable({f.HScroll9});
    CurrentKind = kCylinder;
    f.EndStoreHoldBack();
    renderer_.DrawЦилиндры(0, 0, 0, 1.0f, 1.0f, 1.0f);
  } else if (key == "Icosahedron") {
    ResetPanel();
    disable({f.HScrollR, f.HScroll1, f.HScroll2, f.HScroll9});
    CurrentKind = kIcosahedron;
    f.EndStoreHoldBack();
    renderer_.DrawIcosahedrons(0, 0, 0, 1.0f);
  } else if (key == "Tetrahedron") {
    ResetPanel();
    disable({f.HScrollR, f.HScroll1, f.HScroll2, f.HScroll9});
    CurrentKind = kTetrahedron;
    f.EndStoreHoldBack();
    renderer_.DrawTetrahedrons(0, 0, 0, 1.0f);
  } else if (key == "Torys") {
    ResetPanel();
    CurrentKind = kTorus;
    f.HScroll2->setValue(300);
    f.EndStoreHoldBack();
    renderer_.DrawTorus();
  } else if (key == "text") {
    ResetPanel();
    f.txt3dtext->setEnabled(true);
    disable({f.HScrollR, f.HScroll1, f.HScroll9});
    f.EndStoreHoldBack();
    renderer_.DrawТекст();
    CurrentKind = kText;
  } else {
    return false;
  }
  return true;
}

void Commands::Toolbar1_ButtonClick(QAction* Button) {
  form_.ClearLists();
  const QString key = ButtonKey(Button);
  if (key == "new") {
    mnuFileNew_Click();
  } else if (key == "Open") {
    mnuFileOpen_Click();
  } else if (key == "save") {
    mnufileSave_Click();
  } else if (key == "zoomin") {
    renderer_.ZoomIn();
  } else if (key == "zoomout") {
    renderer_.ZoomOut();
  } else if (key == "color") {
    renderer_.SetColor();
  } else if (key == "camer") {
    const bool pressed = Button->isChecked();
    int32_t on = -1;
    if (pressed) view_.CameraTool().Active(on);
    on = 0;
    if (!pressed) view_.CameraTool().Active(on);
  } else {
    RunCreate(key);  // the keyless entry matches nothing
  }
}

// --- Wiring --------------------------------------------------------------------------

Commands& InstallCommands(frmMain& form, CXXX& renderer) {
  auto* c = new Commands(form, renderer, *form.Lumen1);
  FillToolbar(*form.Toolbar1);
  QObject::connect(form.Toolbar1, &QToolBar::actionTriggered, c,
                   [c](QAction* a) { c->Toolbar1_ButtonClick(a); });
  const std::pair<QAction*, void (Commands::*)()> items[] = {
      {form.mnuFileNew, &Commands::mnuFileNew_Click},
      {form.mnuFileOpen, &Commands::mnuFileOpen_Click},
      {form.mnuLoadModel, &Commands::mnuLoadModel_Click},
      {form.mnufileSave, &Commands::mnufileSave_Click},
      {form.mnuFSaveBMP, &Commands::mnuFSaveBMP_Click},
      {form.mnuScreenSave, &Commands::mnuScreenSave_Click},
      {form.mnuESolid, &Commands::mnuESolid_Click},
      {form.mnuEMove, &Commands::mnuEMove_Click},
      {form.mnuVGrids, &Commands::mnuVGrids_Click},
      {form.mnuEBackColor, &Commands::mnuEBackColor_Click},
      {form.mnuHAbout, &Commands::mnuHAbout_Click},
  };
  for (const auto& [action, handler] : items) {
    QObject::connect(action, &QAction::triggered, c, [c, action = action, handler = handler] {
      // The handlers set the check marks themselves: undo the toggle a checkable item
      // makes on its own before they run.
      if (action->isCheckable()) {
        const QSignalBlocker quiet(action);
        action->setChecked(!action->isChecked());
      }
      (c->*handler)();
    });
  }
  return *c;
}

}  // namespace orvel
