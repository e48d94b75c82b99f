// The main window: its making, its dialogs and its end command; the controls are built in
// frmMain_build.cpp, the renderer's panel in frmMain_panelside.cpp, the recovery and the
// end in frmMain_recovery.cpp.
#include "editor/frmMain.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>

#include "editor/EditHistory.h"
#include "editor/FileMessages.h"
#include "editor/MenuTable.h"
#include "editor/PanelBars.h"
#include "editor/frmColor.h"
#include "scene/KindNames.h"
#include "scene/SharedState.h"

namespace orvel {

namespace {

// The undo history's view of the window: the panel's bars, then the edge spinners, the
// text boxes, the menu items, and how an object is shown.
EditControls HistoryControlsOf(frmMain& f) {
  // A bar's kind of step is its frame's: sizes, position, turn; the camera's is none.
  auto step_of = [](const PanelBarRow& row) {
    switch (row.frame) {
      case 0: return StepKind::Size;
      case 1: return StepKind::Position;
      case 2: return StepKind::Turn;
      default: return StepKind::None;
    }
  };
  EditControls c;
  for (const PanelBarRow& row : PanelBarRows()) c.bars.emplace_back(f.*row.bar, step_of(row));
  c.bars.emplace_back(f.VScroll7, StepKind::Edges);
  c.bars.emplace_back(f.VScroll8, StepKind::Edges);
  c.boxes = {{f.txtAngel, StepKind::Angle},
             {f.txt3dtext, StepKind::Text},
             {f.Text1, StepKind::Edges},
             {f.Text2, StepKind::Edges}};
  c.undo = f.mnuEUndo;
  c.redo = f.mnuERedo;
  c.slicesSpinner = f.VScroll7;
  c.stacksSpinner = f.VScroll8;
  c.sceneFile = [&f] { return f.SceneFiles.Name(SceneFileOpen); };
  c.restoreSceneFile = [&f](const SceneFileName& name) {
    f.SceneFiles.Restore(name, SceneFileOpen);
  };
  // A text object brought back by undo or redo keeps its box open for typing.
  c.selectObject = [&f](int32_t kind, int32_t slot) {
    const bool shown = f.SelectObject(kind, slot);
    if (shown && kind == kText) f.txt3dtext->setEnabled(true);
    return shown;
  };
  c.clearSelection = [&f] {
    f.ClearLists();
    f.EndStoreHoldBack();
  };
  return c;
}

}  // namespace

frmMain::frmMain(Platform& platform)
    : CommonDialog1(this, platform), platform_(platform), panel_(MakePanelSide()) {
  setWindowTitle(kEditorTitle);
  BuildControls();
  BuildMenuRows(*this);
  ConnectHandlers();
  InstallFocusHandlers();
  // The scene as the program starts is the one that needs no keeping.
  const std::filesystem::path dataFolder = platform_.DataFolder();
  Recovery.SetFolder(dataFolder);
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && run[0] == '/')
    Recovery.AlsoOfferFrom(std::filesystem::path(run) / kRuntimeRecoveryFolder);
  Recovery.SetBaseline(Scene);
  RecoveryTimer = new QTimer(this);
  RecoveryTimer->setInterval(kRecoveryIntervalMs);
  connect(RecoveryTimer, &QTimer::timeout, this, [this] { (void)RefreshRecovery(); });
  RecoveryTimer->start();
  Edits = std::make_unique<EditHistory>(this, HistoryControlsOf(*this));
}

MainPanel& frmMain::Panel() { return *panel_; }

frmMain::~frmMain() {
  // The child widgets are deleted only in the base class destructor. The view is detached first so
  // that it cannot call a form that is partly gone.
  if (Lumen1) Lumen1->SetEvents(nullptr);
  // The history was given a reference to this form, so it is released by hand while the controls
  // and the other members still exist.
  Edits.reset();
}

QString frmMain::StatusPanelText(int panel) const {
  // Panels are counted from 1 here and from 0 in SBarPanels: panel 1 is the one SetStatusText
  // writes. Numbers such as 0 or 4 give an empty string.
  if (panel < 1 || panel > 3) return {};
  return SBarPanels[panel - 1]->text();
}

frmColor& frmMain::ColorForm() {
  // Created on first use and then kept, so the sliders still hold the last colour at the next
  // showing. The form is its parent and deletes it.
  if (!color_) color_ = new frmColor(this);
  return *color_;
}

ColorChoice frmMain::ShowColorDialog() { return ColorForm().ShowModal(); }

// Goes through close() so that closeEvent runs and the scene is kept before the program ends.
void frmMain::UnloadMain() { close(); }

void frmMain::mnuFileExit_Click() { UnloadMain(); }

}  // namespace orvel
