// Undo and redo in the main window.
#include "editor/EditHistory.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollBar>
#include <utility>

#include "editor/frmMain.h"
#include "scene/SharedState.h"

namespace orvel {

EditHistory::EditHistory(frmMain& f) : QObject(&f), form_(f) {
  // Every control the user edits is a run of its own; the camera bars and the edge boxes
  // change no scene, but touching them still ends the run of another control.
  QScrollBar* const bars[] = {f.VScroll1, f.VScroll2, f.VScroll3, f.HScrollR, f.HScroll1,
                              f.HScroll2, f.HScroll9, f.HScroll3, f.HScroll4, f.HScroll5,
                              f.VScroll4, f.VScroll5, f.VScroll6, f.HScroll6, f.HScroll7,
                              f.HScroll8, f.VScroll7, f.VScroll8};
  int control = 0;
  for (QScrollBar* bar : bars) {
    const int key = control++;
    // Every user move of a bar (drag, arrow, page, key, wheel) is an action; values set
    // from code are not.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, key] { Touch(key); });
  }
  for (QLineEdit* box : {f.txtAngel, f.txt3dtext, f.Text1, f.Text2}) {
    const int key = control++;
    connect(box, &QLineEdit::textEdited, this, [this, key] { Touch(key); });
  }
  connect(f.mnuEUndo, &QAction::triggered, this, [this] { mnuEUndo_Click(); });
  connect(f.mnuERedo, &QAction::triggered, this, [this] { mnuERedo_Click(); });
  Reset();
}

LiveEditState EditHistory::Live() const {
  return LiveEditState{Scene,  CurrentKind, CurrentSlot,
                       Slices, Stacks,      form_.SceneFiles.Name(SceneFileOpen)};
}

void EditHistory::SetClock(UndoHistory::Clock clock) { history_.SetClock(std::move(clock)); }

void EditHistory::Reset() {
  history_.Reset(Live());
  UpdateItems();
}

void EditHistory::FrameDrawn() {
  history_.Observe(Live());
  UpdateItems();
}

void EditHistory::BeginCommand() { history_.BeginAction(Live()); }

void EditHistory::EndCommand() {
  history_.Observe(Live());
  UpdateItems();
}

void EditHistory::SelectionChanging() {
  if (!restoring_) history_.Close(Live());
}

void EditHistory::Touch(int control) {
  history_.Touch(control, Live());
  UpdateItems();
}

void EditHistory::mnuEUndo_Click() {
  if (std::optional<EditState> s = history_.Undo(Live())) Restore(*s);
  UpdateItems();
}

void EditHistory::mnuERedo_Click() {
  if (std::optional<EditState> s = history_.Redo(Live())) Restore(*s);
  UpdateItems();
}

void EditHistory::Restore(const EditState& s) {
  restoring_ = true;
  Scene = s.Scene;
  // The edge counts through their spinners, so the boxes beside them follow.
  form_.VScroll7->setValue(100 - s.Slices);
  form_.VScroll8->setValue(100 - s.Stacks);
  Slices = s.Slices;
  Stacks = s.Stacks;
  CurrentKind = s.CurrentKind;
  CurrentSlot = s.CurrentSlot;
  // Save writes where the restored scene belongs, or asks when it never had a file.
  form_.SceneFiles.Restore(s.File, SceneFileOpen);
  // The lists and the panel show the restored object, so the next frame's store writes
  // back what was restored.
  if (!form_.SelectObject(s.CurrentKind, s.CurrentSlot)) {
    form_.ClearLists();
    form_.EndStoreHoldBack();
  }
  restoring_ = false;
}

void EditHistory::UpdateItems() {
  if (form_.mnuEUndo->isEnabled() != history_.CanUndo())
    form_.mnuEUndo->setEnabled(history_.CanUndo());
  if (form_.mnuERedo->isEnabled() != history_.CanRedo())
    form_.mnuERedo->setEnabled(history_.CanRedo());
}

}  // namespace orvel
