// Undo and redo of the editor's edits: whole-scene snapshots taken when a change is first
// seen, one step per user action, runs of edits on one control merged into one step.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "scene/Scene.h"
#include "scene/SceneFile.h"

namespace orvel {

// What one undo step brings back: the scene record, the selection, the edge counts and
// the scene's file.
struct EditState {
  SceneRecord Scene;
  int32_t CurrentKind = 0;
  int32_t CurrentSlot = 0;
  int32_t Slices = 0;
  int32_t Stacks = 0;
  SceneFileName File;
  bool operator==(const EditState&) const = default;
};

// The live values the history looks at, without copying the record.
struct LiveEditState {
  const SceneRecord& Scene;
  int32_t CurrentKind;
  int32_t CurrentSlot;
  int32_t Slices;
  int32_t Stacks;
  SceneFileName File = {};
};

// A run of a control that comes back to the state before its first change leaves no
// step. The history watches the live state: every look (Observe, and the start of every other
// call) compares it with the state seen last. A change of the record or the edge counts
// belongs to the step that is open, which saves the state from before its first change as
// its undo snapshot; a change while no step is open (a value snapped by the panel after a
// pick, the panel written back after an undo) is kept without a step. A change of the
// selection alone never makes a step, but the snapshot always carries the selection.
// The scene's file alone never makes a step either (a Save is no edit): a step brings the
// file back only when its own command changed it (Open, New), so undoing an edit made
// before a Save keeps the saved name.
// Every step carries a label, a number the caller chose when it began the step.
class UndoHistory {
 public:
  using Clock = std::function<int64_t()>;  // milliseconds, only differences matter
  static constexpr size_t kMaxSteps = 200;
  static constexpr int64_t kRunPauseMs = 1000;
  static constexpr int kActionKey = -1;

  explicit UndoHistory(Clock clock = {});
  // An empty clock is the steady clock.
  void SetClock(Clock clock);

  // Forgets every step and starts from `live`.
  void Reset(const LiveEditState& live);

  // Takes in the changes made since the last look.
  void Observe(const LiveEditState& live);

  // A command (add, Delete, New, Open, colour, wireframe) is about to run: it is a step
  // of its own, together with what the following frames change until the next step opens.
  void BeginAction(const LiveEditState& live, int label = 0);

  // The user edited panel control `control` (0 or more). It continues the open run of
  // that control when the run's last edit is at most kRunPauseMs old; otherwise it closes
  // the open step and opens a run of its own.
  void Touch(int control, const LiveEditState& live, int label = 0);

  // The user took hold of control `control` (a bar's handle): a run of its own opens and
  // lasts, whatever the pauses, until Release. After Release the next edit of any control
  // starts a new run; what the frames store meanwhile still belongs to this one.
  void Hold(int control, const LiveEditState& live, int label = 0);
  void Release(int control, const LiveEditState& live);

  // Closes the open step; the next change needs a new one (the selection changes).
  void Close(const LiveEditState& live);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }
  // The labels of the steps that Undo and Redo would take back (when there are any).
  int UndoLabel() const { return undo_.empty() ? 0 : undo_.back().label; }
  int RedoLabel() const { return redo_.empty() ? 0 : redo_.back().label; }

  // The state to restore, or nothing when there is nothing to undo (redo). The caller
  // puts it in place; the history takes it as the state seen last.
  std::optional<EditState> Undo(const LiveEditState& live);
  std::optional<EditState> Redo(const LiveEditState& live);

 private:
  struct OpenStep {
    int key;
    int64_t last;  // time of the run's last edit or touch
    bool saved;    // its snapshot is on the undo stack
    int label;
    bool held = false;      // the control is held (a bar's handle with the button down)
    bool released = false;  // it was let go: the next edit starts a run of its own
  };
  // A state to go back (or forward) to, and what the step between it and the next does.
  struct Step {
    EditState state;
    int label = 0;
    bool changesFile = false;  // the step's own command changed the scene's file
  };
  void Push(const EditState& before, const LiveEditState& after);
  // Moves the state seen last onto `to` and makes the top of `from` the state seen.
  EditState Move(std::deque<Step>& from, std::deque<Step>& to);

  Clock clock_;
  EditState seen_;
  std::optional<OpenStep> open_;
  std::deque<Step> undo_;
  std::deque<Step> redo_;
};

}  // namespace orvel
