// Undo and redo of the editor's edits.
#include "scene/UndoHistory.h"

#include <chrono>
#include <utility>

namespace orvel {
namespace {

int64_t SteadyMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Selection and file are left out on purpose, so a change of either one alone never counts as an
// edit.
bool SameContent(const EditState& a, const LiveEditState& b) {
  return a.Slices == b.Slices && a.Stacks == b.Stacks && a.Scene == b.Scene;
}

void Take(EditState& into, const LiveEditState& live) {
  into.Scene = live.Scene;
  into.CurrentKind = live.CurrentKind;
  into.CurrentSlot = live.CurrentSlot;
  into.Slices = live.Slices;
  into.Stacks = live.Stacks;
  into.File = live.File;
}

}  // namespace

UndoHistory::UndoHistory(Clock clock) : clock_(clock ? std::move(clock) : Clock(SteadyMs)) {}

void UndoHistory::SetClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(SteadyMs); }

void UndoHistory::Reset(const LiveEditState& live) {
  Take(seen_, live);
  open_.reset();
  undo_.clear();
  redo_.clear();
}

// Needs an open step, whose label it takes. A new edit drops the redo steps, since they lead on
// from a state that has been left. Past kMaxSteps the oldest step goes.
void UndoHistory::Push(const EditState& before, const LiveEditState& after) {
  undo_.push_back(Step{before, open_->label, before.File != after.File});
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

void UndoHistory::Observe(const LiveEditState& live) {
  if (!SameContent(seen_, live)) {
    if (open_) {
      // Only the first change of a step saves a snapshot. A bar going 1, 2, 3 pushes the state
      // with 1, and later changes only move seen_ on.
      if (!open_->saved) {
        Push(seen_, live);
        open_->saved = true;
      }
      open_->last = clock_();
      // A run of a control back where it started (typing undone in its box) is no step.
      if (open_->key != kActionKey && !undo_.empty() && !undo_.back().changesFile &&
          SameContent(undo_.back().state, live)) {
        undo_.pop_back();
        // The step stays open, so a further change in the same run pushes its snapshot again.
        open_->saved = false;
      }
    }
    Take(seen_, live);
  } else {
    // Keeps the selection current between edits, so the next snapshot carries the one in force
    // just before the change.
    seen_.CurrentKind = live.CurrentKind;
    seen_.CurrentSlot = live.CurrentSlot;
    seen_.File = live.File;
  }
}

void UndoHistory::BeginAction(const LiveEditState& live, int label) {
  // Looking first credits earlier changes to the step still open, not to the one about to replace
  // it.
  Observe(live);
  open_ = OpenStep{kActionKey, clock_(), false, label};
}

void UndoHistory::Touch(int control, const LiveEditState& live, int label) {
  Observe(live);
  const int64_t now = clock_();
  // With the last edit at 5000 ms, a touch at 6000 continues the run and one at 6001 starts a new
  // one. A held control ignores the pause, and a released one never continues.
  if (open_ && open_->key == control && control != kActionKey && !open_->released &&
      (open_->held || now - open_->last <= kRunPauseMs)) {
    open_->last = now;
    return;
  }
  open_ = OpenStep{control, now, false, label};
}

void UndoHistory::Hold(int control, const LiveEditState& live, int label) {
  Observe(live);
  open_ = OpenStep{control, clock_(), false, label, true};
}

void UndoHistory::Release(int control, const LiveEditState& live) {
  Observe(live);
  if (open_ && open_->key == control) {
    open_->held = false;
    // The step stays open, so Observe still credits late changes to it, while the next Touch fails
    // its test and opens a new run.
    open_->released = true;
  }
}

void UndoHistory::Close(const LiveEditState& live) {
  Observe(live);
  open_.reset();
}

EditState UndoHistory::Move(std::deque<Step>& from, std::deque<Step>& to) {
  Step step = std::move(from.back());
  from.pop_back();
  // A step that did not change the file leaves the file as it is now.
  if (!step.changesFile) step.state.File = seen_.File;
  // The label and the file flag travel with the step, so the same step can be taken back and forth
  // between the two stacks.
  to.push_back(Step{std::move(seen_), step.label, step.changesFile});
  seen_ = std::move(step.state);
  return seen_;
}

std::optional<EditState> UndoHistory::Undo(const LiveEditState& live) {
  // Changes not yet looked at become part of the open step first, so they are undone too instead
  // of being lost.
  Close(live);
  if (undo_.empty()) return std::nullopt;
  return Move(undo_, redo_);
}

std::optional<EditState> UndoHistory::Redo(const LiveEditState& live) {
  Close(live);
  if (redo_.empty()) return std::nullopt;
  return Move(redo_, undo_);
}

}  // namespace orvel
