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

// The selection is left out on purpose, so that picking an object is no edit. The record is
// compared last, only when both counts match.
bool SameContent(const EditState& a, const LiveEditState& b) {
  return a.Slices == b.Slices && a.Stacks == b.Stacks && a.Scene == b.Scene;
}

void Take(EditState& into, const LiveEditState& live) {
  into.Scene = live.Scene;
  into.CurrentKind = live.CurrentKind;
  into.CurrentSlot = live.CurrentSlot;
  into.Slices = live.Slices;
  into.Stacks = live.Stacks;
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

void UndoHistory::Push(const EditState& before) {
  undo_.push_back(before);
  // The 201st step drops the oldest one.
  if (undo_.size() > kMaxSteps) undo_.pop_front();
  redo_.clear();
}

void UndoHistory::Observe(const LiveEditState& live) {
  if (!SameContent(seen_, live)) {
    if (open_) {
      if (!open_->saved) {
        // seen_ still holds the state before the change, so this must run before Take. Later
        // changes in the same step find saved set and only refresh seen_, so one undo reverts them
        // together.
        Push(seen_);
        open_->saved = true;
      }
      open_->last = clock_();
    }
    Take(seen_, live);
  } else {
    seen_.CurrentKind = live.CurrentKind;
    seen_.CurrentSlot = live.CurrentSlot;
  }
}

void UndoHistory::BeginAction(const LiveEditState& live) {
  Observe(live);
  // No snapshot is taken yet: a command that changes nothing adds no step and leaves redo intact.
  open_ = OpenStep{kActionKey, clock_(), false};
}

void UndoHistory::Touch(int control, const LiveEditState& live) {
  Observe(live);
  const int64_t now = clock_();
  // The pause counts from the last edit, not from the run's start: touches at 0, 900 and 1900 ms
  // form one run, and one at 2901 starts another.
  if (open_ && open_->key == control && control != kActionKey && now - open_->last <= kRunPauseMs) {
    open_->last = now;
    return;
  }
  open_ = OpenStep{control, now, false};
}

void UndoHistory::Close(const LiveEditState& live) {
  Observe(live);
  open_.reset();
}

std::optional<EditState> UndoHistory::Undo(const LiveEditState& live) {
  // Takes a pending change into its step first, so that this undo reverts it.
  Close(live);
  if (undo_.empty()) return std::nullopt;
  redo_.push_back(std::move(seen_));
  seen_ = std::move(undo_.back());
  undo_.pop_back();
  return seen_;
}

std::optional<EditState> UndoHistory::Redo(const LiveEditState& live) {
  // Must come before the test for empty, since a change found here can clear redo_.
  Close(live);
  if (redo_.empty()) return std::nullopt;
  // Not Push, which would clear the remaining redo steps.
  undo_.push_back(std::move(seen_));
  seen_ = std::move(redo_.back());
  redo_.pop_back();
  return seen_;
}

}  // namespace orvel
