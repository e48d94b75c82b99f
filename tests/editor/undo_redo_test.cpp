// Undo and redo in the main window: every kind of user action is one step that undo takes
// back whole (scene, selection, edge counts) and redo puts again, the frames after an undo
// keep what was restored, runs of edits on one control merge, and a new step ends redo.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "editor/Commands.h"
#include "editor/EditHistory.h"
#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/Model.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/CommandsFixture.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TestFolder.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

// Drives the real main form through its menus, toolbar, bars and fields, and compares EditState
// snapshots taken with Now() before and after. Each edit needs a Frame() after it, since the frame
// stores the panel in the shared Scene and then lets the history look for a change. Time comes
// from the `now` field, so a test decides how far apart edits lie. Reset() sets the starting point
// from which Steps() counts. The table kActions runs one shared check over many actions, and the
// later tests cover merging, redo and files.
struct Undo : orvel::testing::CommandsFixture {
  int64_t now = 100000;  // the history's clock, in ms
  fs::path dir;

  void SetUp() override {
    ResetSharedState();
    OpenForm();
    // The lambda reads `now` at each call, so a test moves time on just by adding to it; a run
    // never splits because the machine is slow.
    form->Edits->SetClock([this] { return now; });
    dir = fakes::FreshTestFolder("orvel_undo_");
  }
  void TearDown() override {
    CloseForm();
    fs::remove_all(dir);
    ResetSharedState();
  }

  // One frame: the panel store, then the history's look.
  void Frame() { form->Draw(); }
  // Chooses kind item `item` in the type list and slot `slot` in the number list.
  void Select(int item, int slot) {
    // The type comes first, then the slot, and after each change the form's handler is called
    // directly, so the selection does not depend on real focus or mouse events.
    form->ComboTupe->setCurrentIndex(item);
    form->ComboTupe_LostFocus();
    form->ComboNumber->setCurrentIndex(slot);
    form->ComboNumber_Click();
  }
  // A sphere in `slot` whose fields all lie on the panel's grid, so showing and storing
  // it changes nothing.
  static void PutSphere(int slot, float x, float radius, float red, int16_t wire) {
    SphereSlots& t = Scene.SphereTable;
    t.X[slot] = x, t.Y[slot] = 0.5f, t.Z[slot] = -1;
    t.ScaleX[slot] = t.ScaleY[slot] = t.ScaleZ[slot] = 1;
    // Radius lies on a grid of 0.01: 1.5 shows as 150 on HScrollR, and one step to 151 stores
    // 1.51. A value between two steps would be changed by the first frame that stores the panel.
    t.Radius[slot] = radius;
    t.Red[slot] = red, t.Green[slot] = 0.25f, t.Blue[slot] = 0.5f;
    t.AxisX[slot] = t.AxisY[slot] = 0, t.AxisZ[slot] = 1;
    t.Angle[slot] = 0;
    t.Wire[slot] = wire;
  }
  // Three spheres A, B, C, B selected, and the history starting from there.
  void ThreeSpheresBSelected() {
    PutSphere(0, -2, 1, 1, 0);
    PutSphere(1, 0, 1.5f, 0.5f, 1);
    PutSphere(2, 2, 0.75f, 0.25f, 0);
    Select(0, 1);
    // The frame runs before Reset() so that anything the selection makes the panel store belongs
    // to the starting point and not to the first step.
    Frame();
    form->Edits->Reset();
  }
  // Holds everything undo must restore: the scene, the selection, the edge counts and the name of
  // the open scene file. State outside it, such as the loaded model, is not compared by
  // ExpectSame.
  EditState Now() const {
    return EditState{Scene,  CurrentKind, CurrentSlot,
                     Slices, Stacks,      form->SceneFiles.Name(SceneFileOpen)};
  }
  void Undo_() { form->mnuEUndo->trigger(); }
  void Redo_() { form->mnuERedo->trigger(); }
  size_t Steps() { return form->Edits->History().UndoSteps(); }
};

void ExpectSame(const EditState& got, const EditState& want, const char* when) {
  SCOPED_TRACE(when);
  // Compared with == inside EXPECT_TRUE, so a mismatch reports a short failure instead of printing
  // the whole scene record.
  EXPECT_TRUE(got.Scene == want.Scene);
  EXPECT_EQ(got.CurrentKind, want.CurrentKind);
  EXPECT_EQ(got.CurrentSlot, want.CurrentSlot);
  EXPECT_EQ(got.Slices, want.Slices);
  EXPECT_EQ(got.Stacks, want.Stacks);
  EXPECT_TRUE(got.File == want.File);
}

// One user action: the scene it starts from, and the action with the frames it needs.
struct ActionCase {
  // Also used as the test's name suffix, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* noun;  // the step's name in "Отменить" and "Повторить"
  // Runs before the history is reset, so whatever it does is not counted; only `act` may make a
  // step.
  std::function<void(Undo&)> setup;
  std::function<void(Undo&)> act;
};

// GoogleTest finds this by its name and prints the case's name; without it a failure would show
// the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

const ActionCase kActions[] = {
    {"add_a_sphere", "создание", [](Undo&) {}, [](Undo& t) { t.Click("sphere"), t.Frame(); }},
    {"add_a_text", "создание", [](Undo&) {},
     [](Undo& t) { t.Click("text"), t.Frame(), t.Frame(); }},
    {"add_a_torus_beside_a_selected_sphere", "создание", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) { t.Click("Torys"), t.Frame(); }},
    {"delete", "удаление", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) { t.form->mnuEMove->trigger(), t.Frame(); }},
    {"new", "новая сцена", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) { t.form->mnuFileNew->trigger(), t.Frame(); }},
    {"open", "открытие",
     [](Undo& t) {
       t.ThreeSpheresBSelected();
       SceneRecord other;
       other.ConeTable.BaseRadius[0] = 2;
       other.ConeTable.Height[0] = 3;
       const fs::path file = t.dir / "other.3dx";
       // A failed assert here leaves only the lambda. The test body stops because it checks
       // HasFatalFailure() after the setup.
       ASSERT_TRUE(WriteSceneFile(file, other));
       t.platform.openAnswer = QString::fromStdString(file.string());
     },
     [](Undo& t) { t.form->mnuFileOpen->trigger(), t.Frame(); }},
    {"colour", "цвет", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) { t.AnswerColour(200, 100, 50), t.Click("color"), t.Frame(); }},
    {"wireframe", "каркас", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) { t.form->mnuESolid->trigger(), t.Frame(); }},
    {"drag_a_bar", "размер", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       QScrollBar* bar = t.form->HScrollR;
       bar->setSliderDown(true);
       // Four stored values 200 ms apart, 1.6 to 3.0, must merge into one step that undo takes
       // back to 1.5.
       for (int v : {160, 190, 240, 300}) {
         bar->setSliderPosition(v);
         t.Frame();
         t.now += 200;
       }
       bar->setSliderDown(false);
       t.Frame();
     }},
    {"drag_a_bar_resting_longer_than_the_pause", "размер",
     [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       QScrollBar* bar = t.form->HScrollR;
       bar->setSliderDown(true);
       for (int v : {160, 200, 260}) {
         bar->setSliderPosition(v);
         t.Frame();
         // 1500 ms is longer than the pause that splits a run of clicks, yet the drag stays one
         // step because the handle is still down.
         t.now += 1500;  // held still with the button down
         t.Frame();
       }
       bar->setSliderDown(false);
       t.Frame();
     }},
    {"flick_a_bar_between_two_frames", "размер", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       // Pressed, moved and let go before a frame stores the bar in the scene.
       QScrollBar* bar = t.form->HScrollR;
       bar->setSliderDown(true);
       // The only frame comes after the release, so the history first sees the new value with the
       // handle already up; it must still record one step.
       bar->setSliderPosition(220);
       bar->setSliderDown(false);
       t.Frame();
     }},
    {"clicks_on_a_bar", "положение", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       // The clicks are 300 ms apart and 1200 ms from first to last. They stay one step because
       // the pause is measured between neighbouring edits, not from the start of the run.
       for (int i = 0; i < 5; ++i) {
         t.form->VScroll1->triggerAction(QAbstractSlider::SliderSingleStepAdd);
         t.now += 300;
         t.Frame();
       }
     }},
    {"type_an_angle", "угол", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       // With the old text selected, the typed digits replace it rather than being added to it.
       t.form->txtAngel->selectAll();
       QTest::keyClicks(t.form->txtAngel, "45");
       t.Frame();
     }},
    {"clicks_on_an_edge_spinner", "рёбра", [](Undo& t) { t.ThreeSpheresBSelected(); },
     [](Undo& t) {
       // The edge counts are kept in Slices and Stacks, outside Scene, so this case shows that
       // undo covers them as well.
       for (int i = 0; i < 3; ++i) {
         t.form->VScroll7->triggerAction(QAbstractSlider::SliderSingleStepSub);
         t.now += 100;
         t.Frame();
       }
     }},
};

class UndoActions : public Undo, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(UndoActions, OneStepUndoneWholeAndRedone) {
  const ActionCase& c = GetParam();
  c.setup(*this);
  if (HasFatalFailure()) return;
  Frame();
  // Called after the setup and a settling frame, so `before` is exactly the state the history
  // starts from, with nothing to undo.
  form->Edits->Reset();
  const EditState before = Now();
  EXPECT_FALSE(form->mnuEUndo->isEnabled());

  c.act(*this);
  const EditState after = Now();
  // Without a real change the comparisons after undo and redo would prove nothing.
  ASSERT_FALSE(after == before) << "the action changed nothing";
  EXPECT_EQ(Steps(), 1u);
  EXPECT_TRUE(form->mnuEUndo->isEnabled());
  EXPECT_FALSE(form->mnuERedo->isEnabled());
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить: ") + QString::fromUtf8(c.noun));
  EXPECT_EQ(form->mnuERedo->text(), QString::fromUtf8("Повторить"));

  Undo_();
  // Checked before any frame runs: the undo itself must restore the state, not a later store from
  // the panel.
  ExpectSame(Now(), before, "after undo");
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить"));
  EXPECT_EQ(form->mnuERedo->text(), QString::fromUtf8("Повторить: ") + QString::fromUtf8(c.noun));
  // The panel shows what was restored, so the frames after it keep it.
  Frame();
  Frame();
  ExpectSame(Now(), before, "frames after undo");
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
  // Redo must survive the two frames. If storing the restored panel counted as an edit, it would
  // make a new step and end redo.
  EXPECT_TRUE(form->mnuERedo->isEnabled());

  Redo_();
  ExpectSame(Now(), after, "after redo");
  Frame();
  ExpectSame(Now(), after, "frames after redo");
  EXPECT_TRUE(form->mnuEUndo->isEnabled());
  EXPECT_FALSE(form->mnuERedo->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Actions, UndoActions, ::testing::ValuesIn(kActions),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Undo, DeleteUndoneBringsTheObjectBackInItsSlotSelectedAndShown) {
  ThreeSpheresBSelected();
  form->mnuEMove->trigger();
  Frame();
  ASSERT_EQ(Scene.SphereTable.Radius[1], 0.75f);  // C moved down into B's slot
  // Kind 0 means that nothing is selected after the delete, so undo has to bring back the
  // selection along with the sphere.
  ASSERT_EQ(CurrentKind, 0);

  Undo_();
  const SphereSlots& t = Scene.SphereTable;
  EXPECT_EQ(t.Radius[1], 1.5f);
  EXPECT_EQ(t.Red[1], 0.5f);
  EXPECT_EQ(t.Wire[1], 1);
  EXPECT_EQ(t.Radius[2], 0.75f);
  EXPECT_EQ(t.Wire[2], 0);
  EXPECT_EQ(CurrentKind, kSphere);
  EXPECT_EQ(CurrentSlot, 1);
  EXPECT_EQ(form->ComboTupe->currentText(), "Сфера");
  EXPECT_EQ(form->ComboNumber->currentText(), "1");
  // The bars follow the restored values: radius 1.5 is 150 at 100 steps a unit, and X = 0 is 150
  // because that bar shows (X + 15) * 10.
  EXPECT_EQ(form->HScrollR->value(), 150);
  EXPECT_EQ(form->VScroll1->value(), 150);
  EXPECT_FALSE(form->StoreHeldBack());
  Frame();
  EXPECT_TRUE(form->mnuESolid->isChecked());  // the check mark follows the restored wire
}

TEST_F(Undo, TheNextFrameStoresTheRestoredValueNotTheUndoneOne) {
  ThreeSpheresBSelected();
  form->HScrollR->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(form->HScrollR->value(), 151);
  Frame();
  ASSERT_EQ(Scene.SphereTable.Radius[1], 1.51f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.5f);
  EXPECT_EQ(form->HScrollR->value(), 150);
  EXPECT_EQ(form->Label7->text(), "1.5");
  // This frame stores the bar in the scene again. Had undo left the bar at 151, the radius would
  // return to 1.51 here.
  Frame();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.5f);
}

TEST_F(Undo, APauseOverOneSecondSplitsARunAndAnotherControlClosesIt) {
  ThreeSpheresBSelected();
  QScrollBar* r = form->HScrollR;
  r->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 151
  Frame();
  now += 900;
  r->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 152, same run
  Frame();
  // Just over the limit of one second, while the 900 ms above stay under it.
  now += 1001;
  r->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 153, a new run
  Frame();
  form->VScroll2->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // another control
  Frame();
  r->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 154, a new run again
  Frame();
  // The steps are radius 1.5 to 1.52, 1.52 to 1.53, the change of Y, and 1.53 to 1.54. The undos
  // below take them back in reverse, and 1.51 never shows because it lies inside the first run.
  EXPECT_EQ(Steps(), 4u);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.53f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Y[1], 0.5f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.52f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.5f);
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
}

TEST_F(Undo, TheReleaseOfABarsHandleEndsItsDrag) {
  ThreeSpheresBSelected();
  QScrollBar* r = form->HScrollR;
  // One frame with the handle down and one after its release. Only 100 ms pass between drags, so
  // it is the release and not a pause that separates them.
  auto drag = [&](int to) {
    r->setSliderDown(true);
    r->setSliderPosition(to);
    Frame();
    r->setSliderDown(false);
    Frame();
    now += 100;
  };
  drag(170);
  drag(190);
  r->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // 191, right after the release
  Frame();
  // Radius goes 1.5 to 1.7, 1.7 to 1.9 and 1.9 to 1.91, one step each.
  EXPECT_EQ(Steps(), 3u);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.9f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.7f);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.5f);
}

TEST_F(Undo, ASelectionChangeClosesTheRun) {
  ThreeSpheresBSelected();
  form->HScrollR->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Frame();
  // The clock stands still here, so only the change of selection can close the run, though the
  // same bar is used before and after it.
  Select(0, 0);
  Frame();
  form->HScrollR->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  Frame();
  // Two edits, two steps: selecting another sphere makes none of its own. Undo therefore takes
  // back A's 1.01 and leaves B at 1.51 with A still selected.
  EXPECT_EQ(Steps(), 2u);
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  EXPECT_EQ(Scene.SphereTable.Radius[1], 1.51f);
  EXPECT_EQ(CurrentSlot, 0);
}

TEST_F(Undo, ANewActionClearsRedo) {
  Click("sphere");
  Frame();
  Click("cone");
  Frame();
  Undo_();
  ASSERT_TRUE(form->mnuERedo->isEnabled());
  Click("box");
  Frame();
  EXPECT_FALSE(form->mnuERedo->isEnabled());
  EXPECT_EQ(Scene.ConeTable.BaseRadius[0], 0.0f);
  // Two steps are left, the sphere and the box. The undone cone is gone from the history, so these
  // two undos reach the empty start.
  Undo_();
  Undo_();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
}

TEST_F(Undo, UndoOfOpenGivesBackTheEarlierFileNameAndTouchesNoFile) {
  ThreeSpheresBSelected();
  const SceneRecord mine = Scene;
  SceneRecord other;
  other.CubeTable.Size[0] = 2;
  const fs::path file = dir / "other.3dx";
  ASSERT_TRUE(WriteSceneFile(file, other));
  platform.openAnswer = QString::fromStdString(file.string());
  // The model's globals are set by hand to recognisable values, so the checks below would notice
  // if opening or undoing touched them.
  ModelRows.assign(3, {});
  ModelCount = 2;
  ModelLoaded = kTrue;

  form->mnuFileOpen->trigger();
  Frame();
  ASSERT_EQ(Scene.CubeTable.Size[0], 2.0f);
  Undo_();
  EXPECT_TRUE(Scene == mine);
  // The scene before the Open had no file.
  EXPECT_EQ(SceneFileOpen, kFalse);
  // Undo wrote nothing and left the model alone.
  Result<SceneRecord> onDisk = ReadSceneFile(file);
  ASSERT_TRUE(onDisk);
  EXPECT_TRUE(onDisk.value() == other);
  EXPECT_EQ(ModelLoaded, kTrue);
  EXPECT_EQ(ModelCount, 2);
  // Save asks for a name (the user cancels) and leaves the opened file as it was.
  const size_t saves = platform.saves.size();
  // An empty answer stands for a cancelled dialog. The count of saves still rises by one, which
  // shows that Save asked for a name.
  platform.saveAnswer.clear();
  form->mnufileSave->trigger();
  EXPECT_EQ(platform.saves.size(), saves + 1);
  onDisk = ReadSceneFile(file);
  ASSERT_TRUE(onDisk);
  EXPECT_TRUE(onDisk.value() == other);
  // Redo: the opened file is Save's target again.
  Redo_();
  EXPECT_EQ(SceneFileOpen, kTrue);
  Scene.CubeTable.Size[0] = 3;
  form->mnufileSave->trigger();
  // The count has not risen since the cancelled save, so this Save wrote to the reopened file
  // without asking.
  EXPECT_EQ(platform.saves.size(), saves + 1);
  onDisk = ReadSceneFile(file);
  ASSERT_TRUE(onDisk);
  EXPECT_EQ(onDisk.value().CubeTable.Size[0], 3.0f);
}

TEST_F(Undo, ACancelledDialogAndACommandThatChangesNothingMakeNoStep) {
  platform.openAnswer.clear();
  form->mnuFileOpen->trigger();  // cancelled
  form->mnuEMove->trigger();     // nothing selected
  form->mnuESolid->trigger();    // unchecks the mark only
  // Zoom is not part of EditState, so it leaves nothing to undo.
  Click("zoomin");
  // The history looks for changes during a frame, so a wrongly made step would show up in the
  // count only after this.
  Frame();
  EXPECT_EQ(Steps(), 0u);
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
}

}  // namespace
