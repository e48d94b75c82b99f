// Undo and redo in the main window: the history looks at the scene after every frame and
// around every command, hears of the user's edits of the panel's controls, and puts a
// step back through the object lists and the panel.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "scene/SceneFile.h"
#include "scene/UndoHistory.h"

class QAbstractSlider;
class QAction;
class QLineEdit;

namespace orvel {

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

// What the history reaches of the main window.
struct EditControls {
  // The controls whose user edits are steps, each with the kind of step it makes; each is
  // a run of its own (the camera bars change no scene, but touching them still ends the
  // run of another control).
  std::vector<std::pair<QAbstractSlider*, StepKind>> bars;
  std::vector<std::pair<QLineEdit*, StepKind>> boxes;
  // "Отменить" and "Повторить": the texts they have when the history starts are the
  // captions the step names follow.
  QAction* undo = nullptr;
  QAction* redo = nullptr;
  // The edge counts' spinners (value 100 - count).
  QAbstractSlider* slicesSpinner = nullptr;
  QAbstractSlider* stacksSpinner = nullptr;
  // The scene's file, which Save writes, and its restore.
  std::function<SceneFileName()> sceneFile;
  std::function<void(const SceneFileName&)> restoreSceneFile;
  // Shows the object in the lists and the panel; false when there is none to show.
  std::function<bool(int32_t kind, int32_t slot)> selectObject;
  // Empties the lists and ends the hold-back of the panel's store.
  std::function<void()> clearSelection;
};

class EditHistory : public QObject {
 public:
  EditHistory(QObject* parent, EditControls controls);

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

  EditControls controls_;
  QString undoCaption_, redoCaption_;
  UndoHistory history_;
  bool restoring_ = false;
  QLineEdit* ownEdit_ = nullptr;
};

}  // namespace orvel
