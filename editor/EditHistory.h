// Undo and redo in the main window: the history looks at the scene after every frame and
// around every command, hears of the user's edits of the panel's controls, and puts a
// step back through the object lists and the panel.
#pragma once

#include <QObject>

#include "scene/UndoHistory.h"

namespace orvel {

class frmMain;

class EditHistory : public QObject {
 public:
  explicit EditHistory(frmMain& form);

  // Forgets every step; the scene as it is now is where undo stops.
  void Reset();
  // After each frame's panel store.
  void FrameDrawn();
  // Around a command that is a step of its own (add, Delete, New, Open, colour,
  // "Каркас").
  void BeginCommand();
  void EndCommand();
  // Before the selection changes: the next edit is a step of its own.
  void SelectionChanging();

  // "Отменить" and "Повторить": the scene record, the selection and the edge counts as
  // they were, the selected object shown in the lists and the panel.
  void mnuEUndo_Click();
  void mnuERedo_Click();

  UndoHistory& History() { return history_; }
  // The history's clock, in milliseconds (tests step it by hand).
  void SetClock(UndoHistory::Clock clock);

 private:
  LiveEditState Live() const;
  void Touch(int control);
  void Restore(const EditState& state);
  void UpdateItems();

  frmMain& form_;
  UndoHistory history_;
  bool restoring_ = false;
};

}  // namespace orvel
