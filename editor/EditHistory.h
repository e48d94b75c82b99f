// Undo and redo in the main window: the history looks at the scene after every frame and
// around every command, hears of the user's edits of the panel's controls, and puts a
// step back through the object lists and the panel.
#pragma once

#include <QObject>
#include <QString>

#include "scene/UndoHistory.h"

class QLineEdit;

namespace orvel {

class frmMain;

// What a step does, named in "Отменить" and "Повторить".
enum class StepKind : int {
  None = 0,
  Create,
  Delete,
  NewScene,
  Open,
  Colour,
  Wireframe,
  Position,
  Size,
  Turn,
  Angle,
  Text,
  Edges,
};

// The short noun of a kind of step ("удаление", "цвет"), empty for None.
QString StepNoun(StepKind kind);

class EditHistory : public QObject {
 public:
  explicit EditHistory(frmMain& form);

  // Forgets every step; the scene as it is now is where undo stops.
  void Reset();
  // After each frame's panel store.
  void FrameDrawn();
  // Around a command that is a step of its own (add, Delete, New, Open, colour,
  // "Каркас").
  void BeginCommand(StepKind kind);
  void EndCommand();
  // Before the selection changes: the next edit is a step of its own.
  void SelectionChanging();

  // "Отменить" and "Повторить": the scene record, the selection and the edge counts as
  // they were, the selected object shown in the lists and the panel.
  void mnuEUndo_Click();
  void mnuERedo_Click();

  UndoHistory& History() { return history_; }
  // The panel box whose typing is the latest edit, while it has the focus since.
  const QLineEdit* BoxWithOwnEdit() const { return ownEdit_; }
  // The history's clock, in milliseconds (tests step it by hand).
  void SetClock(UndoHistory::Clock clock);

 private:
  LiveEditState Live() const;
  void Touch(int control, StepKind kind);
  // Ctrl+Z and the redo keys in a panel box: the box's own edit while it has one to take
  // back, else the scene's history.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void Restore(const EditState& state);
  void UpdateItems();

  frmMain& form_;
  UndoHistory history_;
  bool restoring_ = false;
  QLineEdit* ownEdit_ = nullptr;
};

}  // namespace orvel
