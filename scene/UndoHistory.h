// Undo and redo of the editor's edits: whole-scene snapshots taken when a change is first
// seen, one step per user action, runs of edits on one control merged into one step.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "scene/Scene.h"

namespace orvel {

// What one undo step brings back: the scene record, the selection and the edge counts.
struct EditState {
  SceneRecord Scene;
  int32_t CurrentKind = 0;
  int32_t CurrentSlot = 0;
  int32_t Slices = 0;
  int32_t Stacks = 0;
  bool operator==(const EditState&) const = default;
};

// The live values the history looks at, without copying the record.
struct LiveEditState {
  const SceneRecord& Scene;
  int32_t CurrentKind;
  int32_t CurrentSlot;
  int32_t Slices;
  int32_t Stacks;
};

// The history watches the live state: every look (Observe, and the start of every other
// call) compares it with the state seen last. A change of the record or the edge counts
// belongs to the step that is open, which saves the state from before its first change as
// its undo snapshot; a change while no step is open (a value snapped by the panel after a
// pick, the panel written back after an undo) is kept without a step. A change of the
// selection alone never makes a step, but the snapshot always carries the selection.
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
  void BeginAction(const LiveEditState& live);

  // The user edited panel control `control` (0 or more). It continues the open run of
  // that control when the run's last edit is at most kRunPauseMs old; otherwise it closes
  // the open step and opens a run of its own.
  void Touch(int control, const LiveEditState& live);

  // Closes the open step; the next change needs a new one (the selection changes).
  void Close(const LiveEditState& live);

  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  size_t UndoSteps() const { return undo_.size(); }
  size_t RedoSteps() const { return redo_.size(); }

  // The state to restore, or nothing when there is nothing to undo (redo). The caller
  // puts it in place; the history takes it as the state seen last.
  std::optional<EditState> Undo(const LiveEditState& live);
  std::optional<EditState> Redo(const LiveEditState& live);

 private:
  struct OpenStep {
    int key;
    int64_t last;  // time of the run's last edit or touch
    bool saved;    // its snapshot is on the undo stack
  };
  void Push(const EditState& before);

  Clock clock_;
  EditState seen_;
  std::optional<OpenStep> open_;
  std::deque<EditState> undo_;
  std::deque<EditState> redo_;
};

}  // namespace orvel
