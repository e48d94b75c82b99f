// Undo history: which changes make steps, how runs on one control merge, and what undo
// and redo bring back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/UndoHistory.h"

namespace orvel {
namespace {

// One line of a script run against a small live state.
struct Op {
  // Set, Select and Slices change only the live state, and Wait only the clock; the history learns
  // of them at the next Act, Touch, Frame, Close, Undo or Redo. That gap lets a script place an
  // edit between two looks.
  enum Kind {
    Act,     // BeginAction, then Set(value), then a look: a command that changes the radius
    Touch,   // the user edits control `a`
    Set,     // the radius of sphere 0 becomes `value` (seen at the next look)
    Frame,   // a frame looks at the state
    Close,   // the selection is about to change
    Select,  // selection becomes kind `a`, slot `b`
    Slices,  // the edge count becomes `a`
    Wait,    // the clock moves on by `a` ms
    Undo,
    Redo,
  } kind;
  // Fields a kind does not use stay 0 and are ignored by the runner.
  int a = 0, b = 0;
  float value = 0;
};

struct Case {
  const char* name;
  std::vector<Op> script;
  float radius;  // sphere 0's radius at the end
  int undoSteps, redoSteps;
  // The defaults equal the state each script starts from, so a case names these only when it
  // expects something else.
  int kind = 0, slot = 0, slices = 16;
};

// GoogleTest finds this by its name and argument type, and prints the case's name in place of its
// raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The two zeros fill `a` and `b`, because the value is the fourth member.
Op Act(float v) { return {Op::Act, 0, 0, v}; }
Op Touch(int control) { return {Op::Touch, control}; }
Op Set(float v) { return {Op::Set, 0, 0, v}; }
Op Frame() { return {Op::Frame}; }
Op Close() { return {Op::Close}; }
Op Select(int kind, int slot) { return {Op::Select, kind, slot}; }
Op SlicesTo(int n) { return {Op::Slices, n}; }
Op Wait(int ms) { return {Op::Wait, ms}; }
Op Undo() { return {Op::Undo}; }
Op Redo() { return {Op::Redo}; }

// A bar edit seen by the next frame.
std::vector<Op> Drag(int control, float v) { return {Touch(control), Set(v), Frame()}; }

// Parts run in the order given; a few single steps can be passed as a braced list between drags.
std::vector<Op> Join(std::initializer_list<std::vector<Op>> parts) {
  std::vector<Op> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// The clock starts at 5000. With a pause of 1001 the second drag comes at 6001 and opens a step,
// so one undo goes back to 1; with 1000 both drags are one step and undo goes back to 0. The pause
// counts from the last touch, not the last change: a touch at 5900 lets a frame at 6200 join a run
// last changed at 5000. A run that ends at its starting value is dropped, while a command that
// does so later stays a step.
const Case kCases[] = {
    {"a command is one step", {Act(1), Undo()}, 0, 0, 1},
    {"a command's later frames belong to it", {Act(1), Set(2), Frame(), Undo()}, 0, 0, 1},
    {"a command that changes nothing is no step", {Act(0), Frame()}, 0, 0, 0},
    {"a bar drag is one step",
     Join({Drag(3, 1), {Wait(100)}, Drag(3, 2), {Wait(100)}, Drag(3, 3), {Undo()}}), 0, 0, 1},
    {"a pause over one second starts a new step",
     Join({Drag(3, 1), {Wait(1001)}, Drag(3, 2), {Undo()}}), 1, 1, 1},
    {"a pause of exactly one second continues the run",
     Join({Drag(3, 1), {Wait(1000)}, Drag(3, 2), {Undo()}}), 0, 0, 1},
    {"touching another control closes the run",
     Join({Drag(3, 1), Drag(4, 2), Drag(3, 3), {Undo()}}), 2, 2, 1},
    {"a selection change closes the run", Join({Drag(3, 1), {Close()}, Drag(3, 2), {Undo()}}), 1, 1,
     1},
    {"a command closes the run", Join({Drag(3, 1), {Act(5)}, Drag(3, 2), {Undo(), Undo()}}), 1, 1,
     2},
    {"a touch keeps the run alive until its frame comes",
     Join({Drag(3, 1), {Wait(900), Touch(3), Wait(300), Set(2), Frame(), Undo()}}), 0, 0, 1},
    {"a touch that changes nothing is no step", {Touch(3), Frame(), Wait(50), Frame()}, 0, 0, 0},
    {"a run back where it started is no step",
     Join({Drag(3, 1), {Wait(100)}, Drag(3, 0), {Undo()}}), 0, 0, 0},
    {"a run back where it started leaves the step before it",
     Join({{Act(2)}, Drag(3, 5), {Wait(100)}, Drag(3, 2), {Undo()}}), 0, 0, 1},
    {"a command back where it started stays a step", {Act(1), Set(0), Frame(), Undo()}, 0, 0, 1},
    {"a change with no step open is kept without a step", {Set(7), Frame()}, 7, 0, 0},
    {"a change seen at the next command's start still belongs to the open run",
     Join({{Touch(3), Set(4), Act(9), Undo()}}), 4, 1, 1},
    {"redo after undo", {Act(1), Act(2), Undo(), Undo(), Redo()}, 1, 1, 1},
    {"redo with nothing undone does nothing", {Act(1), Redo()}, 1, 1, 0},
    {"undo with no step does nothing", {Set(3), Frame(), Undo()}, 3, 0, 0},
    {"a new step clears redo", {Act(1), Act(2), Undo(), Act(3)}, 3, 2, 0},
    {"a new panel run clears redo", Join({{Act(1), Act(2), Undo()}, Drag(3, 6)}), 6, 2, 0},
    {"undo brings back the selection of its snapshot",
     {Select(1, 2), Frame(), Act(1), Select(0, 2), Frame(), Undo()},
     0,
     0,
     1,
     1,
     2},
    {"a selection change alone is no step", {Select(5, 3), Frame(), Undo()}, 0, 0, 0, 5, 3},
    {"the snapshot carries the selection seen last",
     {Select(1, 0), Frame(), Select(2, 4), Act(1), Undo()},
     0,
     0,
     1,
     2,
     4},
    {"redo brings back the selection after the step",
     {Act(1), Select(3, 1), Frame(), Undo(), Redo()},
     1,
     1,
     0,
     3,
     1},
    {"edge counts are part of a step",
     Join({{Touch(20), SlicesTo(20), Frame(), Touch(20), SlicesTo(24), Frame(), Undo()}}), 0, 0, 1,
     0, 0, 16},
};

class UndoCases : public testing::TestWithParam<Case> {};

// Replays one script against local variables that stand for the editor's state, then checks that
// state and the step counts.
TEST_P(UndoCases, Script) {
  const Case& c = GetParam();
  int64_t now = 5000;
  // Captures the clock by reference, so a Wait later in the script is seen by the history.
  UndoHistory history([&] { return now; });
  SceneRecord scene;
  int32_t kind = 0, slot = 0, slices = 16, stacks = 16;
  auto live = [&] { return LiveEditState{scene, kind, slot, slices, stacks}; };
  // An empty result means there was nothing to undo or redo, and the live state must then stay as
  // it is.
  auto restore = [&](const std::optional<EditState>& s) {
    if (!s) return;
    scene = s->Scene;
    kind = s->CurrentKind;
    slot = s->CurrentSlot;
    slices = s->Slices;
    stacks = s->Stacks;
  };
  // Gives the history its starting state; without it the first change would have nothing to be
  // compared with.
  history.Reset(live());
  for (const Op& op : c.script) {
    switch (op.kind) {
      case Op::Act:
        // Must come before the change, as the state passed here is the one undo returns to. An
        // edit not yet seen goes to the run still open: after Touch(3), Set(4), Act(9), one undo
        // gives 4.
        history.BeginAction(live());
        scene.SphereTable.Radius[0] = op.value;
        history.Observe(live());
        break;
      case Op::Touch: history.Touch(op.a, live()); break;
      // The history is not told here; the next op that passes the live state reveals the change.
      case Op::Set: scene.SphereTable.Radius[0] = op.value; break;
      case Op::Frame: history.Observe(live()); break;
      case Op::Close: history.Close(live()); break;
      case Op::Select: kind = op.a, slot = op.b; break;
      case Op::Slices: slices = op.a; break;
      case Op::Wait: now += op.a; break;
      // The live state goes in so that redo can return to it, with its selection: a selection of
      // 3, 1 made after the step comes back on redo.
      case Op::Undo: restore(history.Undo(live())); break;
      case Op::Redo: restore(history.Redo(live())); break;
    }
  }
  EXPECT_EQ(scene.SphereTable.Radius[0], c.radius);
  EXPECT_EQ(int(history.UndoSteps()), c.undoSteps);
  EXPECT_EQ(int(history.RedoSteps()), c.redoSteps);
  // The yes-or-no answers must agree with the counts.
  EXPECT_EQ(history.CanUndo(), c.undoSteps > 0);
  EXPECT_EQ(history.CanRedo(), c.redoSteps > 0);
  EXPECT_EQ(kind, c.kind);
  EXPECT_EQ(slot, c.slot);
  EXPECT_EQ(slices, c.slices);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "a command's" becomes
// "a_command_s". Names must also be unique, so two cases may not differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  std::string n;
  // The cast keeps the argument of isalnum from being negative, which would be undefined.
  for (const char* p = info.param.name; *p; ++p) n += std::isalnum(uint8_t(*p)) ? *p : '_';
  return n;
}

INSTANTIATE_TEST_SUITE_P(History, UndoCases, testing::ValuesIn(kCases), CaseName);

TEST(UndoHistory, KeepsTheLast200Steps) {
  int64_t now = 0;
  UndoHistory history([&] { return now; });
  SceneRecord scene;
  int32_t kind = 0, slot = 0, slices = 16, stacks = 16;
  auto live = [&] { return LiveEditState{scene, kind, slot, slices, stacks}; };
  history.Reset(live());
  for (int i = 1; i <= 205; ++i) {
    // The clock stands still here, so it is BeginAction and not a pause that separates the steps.
    history.BeginAction(live());
    scene.SphereTable.Radius[0] = float(i);
    history.Observe(live());
  }
  // Step i takes the radius from i - 1 to i. With 200 kept, the oldest left is the one from 5 to
  // 6.
  EXPECT_EQ(history.UndoSteps(), UndoHistory::kMaxSteps);
  while (auto s = history.Undo(live())) scene = s->Scene;
  // The five oldest steps are gone: undo ends at the state after the fifth.
  EXPECT_EQ(scene.SphereTable.Radius[0], 5.0f);
  // Each undone step moves over to redo, so walking all the way back fills that side to the same
  // limit.
  EXPECT_EQ(history.RedoSteps(), UndoHistory::kMaxSteps);
}

TEST(UndoHistory, ResetForgetsEverything) {
  SceneRecord scene;
  int32_t kind = 0, slot = 0, slices = 16, stacks = 16;
  auto live = [&] { return LiveEditState{scene, kind, slot, slices, stacks}; };
  UndoHistory history;
  history.Reset(live());
  history.BeginAction(live());
  scene.ConeTable.Height[3] = 2;
  history.Observe(live());
  ASSERT_TRUE(history.CanUndo());
  // The edited scene becomes the new starting state: the steps go, but the height of 2 stays.
  history.Reset(live());
  EXPECT_FALSE(history.CanUndo());
  EXPECT_FALSE(history.Undo(live()));
  EXPECT_EQ(scene.ConeTable.Height[3], 2.0f);
}

}  // namespace
}  // namespace orvel
