// The toolbar and menu commands against the real main window with a recording view: the
// create commands, colour, wireframe, grid, background, About, the file commands, the
// model load and the BMP snapshot.
#include "editor/Commands.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "editor/Toolbar.h"
#include "editor/frmColor.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/Model.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"
#include "tests/editor/CommandsFixture.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/FileFaults.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/TestFolder.h"

// Readable QStrings in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace fs = std::filesystem;
using namespace orvel;
using fakes::CallLog;
using fakes::RecordingLumen;

namespace {

// Drives the main window as a user would, by clicking toolbar buttons, triggering menu actions and
// answering dialogs, and then checks what changed. Results are read from the shared globals
// (Scene, CurrentKind, CurrentSlot, SceneFileOpen, ModelLoaded), from the form's widgets, from the
// requests the scripted platform kept, and from the recording view's call log. A new object takes
// its values from the panel when a frame is drawn, so create tests click first, call Frame() next
// and then read the table. Modal dialogs block the click that opens them, so their answers are set
// up beforehand. Because the globals outlive a test, they are reset before the form opens and
// again after it closes.
struct Commands_ : orvel::testing::CommandsFixture {
  // Declared before aboutView because members are initialised in declaration order and aboutView
  // is constructed from this log. Keeping it apart from the main view's log lets a test count the
  // About box's calls alone.
  CallLog aboutLog;
  RecordingLumen aboutView{aboutLog};  // the About box's own view, when a test asks

  // onBox puts a box here when its icon is not Critical, in the order shown. Tests that reuse the
  // list clear it between cases.
  std::vector<std::pair<QString, QString>> boxes;  // prompt, title of the plain boxes
  std::vector<QString> saveErrors;                 // texts of the critical boxes
  // These are references into the platform, so assigning to them scripts the next file dialog
  // directly.
  QString& openAnswer = platform.openAnswer;       // empty: the user cancels
  QString& saveAnswer = platform.saveAnswer;
  fs::path dir;

  int Opens() const { return static_cast<int>(platform.opens.size()); }
  int Saves() const { return static_cast<int>(platform.saves.size()); }

  // The order matters: the globals are reset before the form is built on them, and the platform's
  // hooks are in place before OpenForm so that a box shown while opening would be recorded too.
  void SetUp() override {
    ResetSharedState();
    platform.aboutView = &aboutView;
    platform.onBox = [this](const MessageRequest& r) {
      if (r.icon == BoxIcon::Critical)
        saveErrors.push_back(r.text);
      else
        boxes.emplace_back(r.text, r.title);
    };
    OpenForm();
    dir = fakes::FreshTestFolder("orvel_commands_");
  }
  // The window goes first, so it no longer exists when its folder is deleted and the globals it
  // works on are reset.
  void TearDown() override {
    CloseForm();
    fs::remove_all(dir);
    ResetSharedState();
  }

  // Only builds a name inside the test folder and does not look at the disk, so tests also use it
  // for files that must not exist.
  QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
  // Draws one frame synchronously. This is the step that moves the panel's values into a newly
  // created object.
  void Frame() { renderer->Draw(); }
};

// --- Create commands -----------------------------------------------------------------

struct CreateCase {
  // The key of the toolbar button, as passed to Click.
  const char* key;
  int32_t kind;
  // Names of the bars that must be disabled after the click. A bar that is not listed must be
  // enabled, so an empty set means the full panel is available.
  std::set<std::string> disabled;
};

// kCube appears twice on purpose: "box" and "куб" create the same kind but differ in the bars they
// disable, three for the first and none for the second.
const CreateCase kCreates[] = {
    {"box", kCube, {"HScroll1", "HScroll2", "HScroll9"}},
    {"sphere", kSphere, {"HScroll1", "HScroll2", "HScroll9"}},
    {"cone", kCone, {"HScroll3", "HScroll4", "HScroll5", "HScroll2", "HScroll9"}},
    {"cylinder", kCylinder, {"HScroll9"}},
    {"куб", kCube, {}},
    {"Icosahedron", kIcosahedron, {"HScrollR", "HScroll1", "HScroll2", "HScroll9"}},
    {"Tetrahedron", kTetrahedron, {"HScrollR", "HScroll1", "HScroll2", "HScroll9"}},
    {"Torys", kTorus, {}},
    {"text", kText, {"HScrollR", "HScroll1", "HScroll9"}},
};

TEST_F(Commands_, EachCreateResetsThePanelAndDisablesItsBars) {
  for (const CreateCase& c : kCreates) {
    SCOPED_TRACE(c.key);
    // Leave the panel in some other state first.
    const std::map<std::string, QScrollBar*> bars = {
        {"HScrollR", form->HScrollR}, {"HScroll1", form->HScroll1}, {"HScroll2", form->HScroll2},
        {"HScroll9", form->HScroll9}, {"HScroll3", form->HScroll3}, {"HScroll4", form->HScroll4},
        {"HScroll5", form->HScroll5}};
    // Disabled and set to 7, so a bar the command forgets would show up as still disabled or still
    // at 7. Without this, values left by the previous case could pass for a reset.
    for (auto& [name, bar] : bars) {
      bar->setEnabled(false);
      bar->setValue(7);
    }
    // 20 is neither of the values expected afterwards, 150 and 1, so a missed reset is noticed.
    for (QScrollBar* b : {form->VScroll1, form->VScroll2, form->VScroll3, form->VScroll4,
                          form->VScroll5, form->VScroll6})
      b->setValue(20);
    form->txtAngel->setText("12");
    // Starts in the opposite state to the one expected after the click, which forces the command
    // to switch it in both directions.
    form->txt3dtext->setEnabled(c.kind != kText);

    Click(c.key);

    EXPECT_EQ(CurrentKind, c.kind);
    // count gives 0 or 1. For "cone", HScroll2 gives 1 and must be disabled, while HScroll1 gives
    // 0 and must be enabled.
    for (auto& [name, bar] : bars) EXPECT_EQ(bar->isEnabled(), !c.disabled.count(name)) << name;
    EXPECT_EQ(form->HScroll9->value(), 7);  // the reset leaves the rings bar's value
    // A torus reads its side count from this bar: 300 over one hundred gives the 3 sides checked
    // in the torus test.
    EXPECT_EQ(form->HScroll2->value(), c.kind == kTorus ? 300 : 100);
    for (QScrollBar* b :
         {form->HScrollR, form->HScroll1, form->HScroll3, form->HScroll4, form->HScroll5})
      EXPECT_EQ(b->value(), 100);
    for (QScrollBar* b : {form->VScroll1, form->VScroll2, form->VScroll3})
      EXPECT_EQ(b->value(), 150);
    for (QScrollBar* b : {form->VScroll4, form->VScroll5, form->VScroll6}) EXPECT_EQ(b->value(), 1);
    EXPECT_EQ(form->txtAngel->text(), "0");
    EXPECT_EQ(form->txt3dtext->isEnabled(), c.kind == kText);
  }
}

TEST_F(Commands_, NewConeTakesThePanelOnTheNextFrame) {
  Click("cone");
  // The click has already added the cone, but with a provisional height. Drawing replaces 0.1 with
  // the panel's value, which is why the same field is checked again as 1.0 below.
  EXPECT_EQ(Scene.ConeTable.Height[0], 0.1f);  // the add operation's value until the frame
  Frame();
  const auto& t = Scene.ConeTable;
  EXPECT_EQ(CurrentSlot, 0);
  // The reset panel holds 100 in the size and scale bars, and the table receives 1.0, so one
  // hundred steps on a bar make one unit.
  EXPECT_FLOAT_EQ(t.BaseRadius[0], 1.0f);
  EXPECT_FLOAT_EQ(t.Height[0], 1.0f);
  EXPECT_FLOAT_EQ(t.ScaleX[0], 1.0f);
  EXPECT_FLOAT_EQ(t.ScaleY[0], 1.0f);
  EXPECT_FLOAT_EQ(t.ScaleZ[0], 1.0f);
  EXPECT_FLOAT_EQ(t.X[0], 0.0f);
  EXPECT_FLOAT_EQ(t.AxisX[0], 0.01f);
  EXPECT_EQ(t.Angle[0], 0.0f);
  EXPECT_EQ(t.Red[0], 1.0f);
  EXPECT_EQ(t.Green[0], 0.3f);
  EXPECT_EQ(t.Wire[0], 0);
}

TEST_F(Commands_, NewTorusGetsThreeSidesAndTheRingsBar) {
  // Set before the click because creating an object does not reset this bar. The 12 survives the
  // panel reset and reaches Rings[0] on the next frame.
  form->HScroll9->setValue(12);
  Click("Torys");
  Frame();
  const auto& t = Scene.TorusTable;
  EXPECT_FLOAT_EQ(t.Sides[0], 3.0f);
  EXPECT_FLOAT_EQ(t.InnerRadius[0], 1.0f);
  EXPECT_FLOAT_EQ(t.OuterRadius[0], 1.0f);
  EXPECT_EQ(t.Rings[0], 12);
}

TEST_F(Commands_, NewTextIsSelectedAfterItsAddAndTakesThePanel) {
  form->txt3dtext->setText(QString::fromUtf8("Мир 3D"));
  Click("text");
  // Checked before a frame is drawn: for a text the selection is already in place when the click
  // returns.
  EXPECT_EQ(CurrentKind, kText);
  EXPECT_EQ(CurrentSlot, 0);
  EXPECT_EQ(Scene.TextTable.TextColor[0], 3);
  // A zero height marks the text slot as free, so the text is selected but not yet in use at this
  // point.
  EXPECT_EQ(Scene.TextTable.Height[0], 0.0f);  // not in use until the frame
  Frame();
  EXPECT_FLOAT_EQ(Scene.TextTable.Height[0], 1.0f);
  // The table stores UTF-8 bytes, so the Cyrillic letters must come through unchanged from the
  // text box.
  EXPECT_EQ(Scene.TextTable.Text[0], "Мир 3D");
}

TEST_F(Commands_, CubButtonMakesTheSameCubeAsBox) {
  Click("box");
  Frame();
  Click("куб");
  Frame();
  const auto& t = Scene.CubeTable;
  EXPECT_EQ(CurrentKind, kCube);
  // Both buttons fill the same table, so the second cube lands in slot 1 and can be compared field
  // by field with the first in slot 0.
  EXPECT_EQ(CurrentSlot, 1);
  EXPECT_EQ(t.Size[0], t.Size[1]);
  EXPECT_EQ(t.ScaleX[0], t.ScaleX[1]);
  EXPECT_EQ(t.Red[0], t.Red[1]);
  EXPECT_FLOAT_EQ(t.Size[1], 1.0f);
  // "box" had disabled these three bars. The later click on "куб" has to enable them again, since
  // that command disables none.
  EXPECT_TRUE(form->HScroll1->isEnabled());
  EXPECT_TRUE(form->HScroll2->isEnabled());
  EXPECT_TRUE(form->HScroll9->isEnabled());
}

TEST_F(Commands_, CreateEndsTheStoreHoldBack) {
  Click("sphere");
  Click("box");  // the panel shows the new cube
  Frame();
  form->ComboTupe->setCurrentIndex(0);  // spheres: another kind
  // Called directly to act as the list losing focus. The list now names spheres while the panel
  // still shows the cube, and the hold-back keeps the panel's values from being stored in that
  // state.
  form->ComboTupe_LostFocus();
  ASSERT_TRUE(form->StoreHeldBack());
  Click("cone");
  EXPECT_FALSE(form->StoreHeldBack());
  Frame();
  // Shows that storing really works again and not just that the flag is down: the height would
  // remain at the provisional 0.1 if the frame had not stored the panel.
  EXPECT_FLOAT_EQ(Scene.ConeTable.Height[0], 1.0f);
}

TEST_F(Commands_, TwelfthSphereGoesToTheHiddenSlot) {
  for (int i = 0; i < 12; ++i) {
    Click("sphere");
    Frame();
  }
  // Twelve creates starting from an empty table fill slots 0 to 11, so the last one is index 11.
  EXPECT_EQ(CurrentSlot, 11);
  EXPECT_FLOAT_EQ(Scene.SphereTable.Radius[11], 1.0f);
}

// --- Colour ----------------------------------------------------------------------------

TEST_F(Commands_, ColourOfASphereIsTheSlidersOverOneHundred) {
  Click("sphere");
  Frame();
  // The answer has to be arranged before the click, because the click does not return until the
  // dialog is closed.
  AnswerColour(255, 128, 0);
  Click("color");
  EXPECT_FALSE(cmd->ColorForm().isVisible());
  // Slider values are divided by 100, not 255, so 255 gives 2.55 and 128 gives 1.28. Components
  // above 1 are therefore expected in the table.
  EXPECT_EQ(Scene.SphereTable.Red[0], 2.55f);
  EXPECT_EQ(Scene.SphereTable.Green[0], 1.28f);
  EXPECT_EQ(Scene.SphereTable.Blue[0], 0.0f);
}

TEST_F(Commands_, ColourOfATextIsThePreview) {
  Click("text");
  Frame();
  AnswerColour(255, 128, 0);
  Click("color");
  // A text keeps one packed number with red in the low byte: 255 + 128 * 256 + 0 * 65536 = 33023.
  // The division by 100 used for a sphere does not apply here.
  EXPECT_EQ(Scene.TextTable.TextColor[0], 33023);
}

TEST_F(Commands_, ColourWithoutSelectionOpensTheDialogAndChangesNothing) {
  Click("sphere");
  Frame();
  // Clears the selection while keeping the window open, so the colour command runs with no object
  // to change.
  ops::NewScene(Scene, SceneFileOpen, CurrentKind);
  const SceneRecord before = Scene;
  // The dialog is created on first use. This must be checked before the ColorForm() call below,
  // which creates it.
  EXPECT_FALSE(cmd->ColorFormCreated());
  bool shown = false;
  frmColor& d = cmd->ColorForm();
  // Fires from the event loop that runs while the dialog is open. Closing the dialog there lets
  // the blocked click return, so the locals captured by reference are still alive.
  QTimer::singleShot(0, &d, [&] {
    shown = d.isVisible();
    d.close();
  });
  Click("color");
  EXPECT_TRUE(shown);
  EXPECT_TRUE(Scene == before);
}

TEST_F(Commands_, ColourDialogKeepsItsSlidersBetweenOpenings) {
  Click("sphere");
  Frame();
  AnswerColour(10, 20, 30);
  Click("color");
  frmColor& d = cmd->ColorForm();
  // Presses the button without moving a slider, so the colours come from what the first opening
  // left behind: 10 gives 0.1 and 30 gives 0.3.
  QTimer::singleShot(0, &d, [&d] { d.Command1->click(); });
  Click("color");
  // The same address means that the command reuses one dialog object, which is how the slider
  // positions are kept.
  EXPECT_EQ(&d, &cmd->ColorForm());
  EXPECT_EQ(Scene.SphereTable.Red[0], 0.1f);
  EXPECT_EQ(Scene.SphereTable.Blue[0], 0.3f);
}

// --- "Каркас" and "Сетка" --------------------------------------------------------------

TEST_F(Commands_, WireframeToggleWithASelection) {
  Click("box");
  Frame();
  ASSERT_FALSE(form->mnuESolid->isChecked());  // the frame set the mark from Wire 0
  form->mnuESolid->trigger();                  // unchecked: wireframe and check
  EXPECT_TRUE(form->mnuESolid->isChecked());
  EXPECT_EQ(Scene.CubeTable.Wire[0], 1);
  // A frame sets the mark from the object's Wire value. The command must change both together, or
  // the next frame would undo the visible mark.
  Frame();  // the mark follows the object
  EXPECT_TRUE(form->mnuESolid->isChecked());
  form->mnuESolid->trigger();  // checked: uncheck, solid
  EXPECT_FALSE(form->mnuESolid->isChecked());
  EXPECT_EQ(Scene.CubeTable.Wire[0], 0);
  Frame();
  EXPECT_FALSE(form->mnuESolid->isChecked());
}

TEST_F(Commands_, WireframeToggleWithoutSelection) {
  ASSERT_EQ(CurrentKind, 0);
  ASSERT_TRUE(form->mnuESolid->isChecked());
  // With nothing selected the mark starts checked and the first trigger clears it. The second has
  // no object to turn into wireframe, so it does not set the mark again.
  form->mnuESolid->trigger();
  EXPECT_FALSE(form->mnuESolid->isChecked());
  form->mnuESolid->trigger();
  EXPECT_FALSE(form->mnuESolid->isChecked());
  for (int i = 0; i < kSlots; ++i) EXPECT_EQ(Scene.SphereTable.Wire[i], 0);
}

TEST_F(Commands_, WireframeOnAText) {
  Click("text");
  Frame();
  form->mnuESolid->trigger();  // checked at start: only unchecks, Wire 0
  form->mnuESolid->trigger();
  EXPECT_EQ(Scene.TextTable.Wire[0], 1);
  // Puts the mark out of step with Wire, which is 1 here. For a cube the next frame would check it
  // again; for a text it has to stay off.
  form->SetSolidChecked(false);
  Frame();  // a text does not refresh the mark
  EXPECT_FALSE(form->mnuESolid->isChecked());
}

TEST_F(Commands_, GridToggle) {
  ASSERT_TRUE(renderer->m_Grids);
  ASSERT_TRUE(form->mnuVGrids->isChecked());
  form->mnuVGrids->trigger();
  EXPECT_FALSE(renderer->m_Grids);
  EXPECT_FALSE(form->mnuVGrids->isChecked());
  // Drops the calls of earlier frames, so the check below sees just the frame drawn after the
  // toggle.
  log.Clear();
  Frame();
  EXPECT_FALSE(log.Contains("DrawGrid()"));
  form->mnuVGrids->trigger();
  EXPECT_TRUE(renderer->m_Grids);
  EXPECT_TRUE(form->mnuVGrids->isChecked());
  log.Clear();
  Frame();
  EXPECT_TRUE(log.Contains("DrawGrid()"));
}

// --- Background, About, camera tool, export --------------------------------------------

TEST_F(Commands_, BackgroundColourFromTheDialogAndCancelLeavesIt) {
  // A known starting value, so that both the change and the later lack of change are visible.
  view.backColor = 5;
  platform.colourAnswer = 0x123456;
  form->mnuEBackColor->trigger();
  EXPECT_EQ(view.backColor, 0x123456);
  // An optional without a value stands for a cancelled dialog, which keeps it distinct from
  // choosing colour 0.
  platform.colourAnswer.reset();  // cancelled
  form->mnuEBackColor->trigger();
  EXPECT_EQ(view.backColor, 0x123456);
}

TEST_F(Commands_, AboutBoxLoadsOnce) {
  for (int i = 0; i < 2; ++i) {
    // Queued before the trigger because the About box blocks it. The ASSERT inside leaves just
    // this lambda, not the test.
    QTimer::singleShot(0, form.get(), [this] {
      ASSERT_TRUE(cmd->AboutForm().isVisible());
      cmd->AboutForm().cmdOK->click();
    });
    form->mnuHAbout->trigger();
    EXPECT_FALSE(cmd->AboutForm().isVisible());
  }
  // The box was opened twice but its view was initialised once, so the second opening reuses the
  // loaded form.
  EXPECT_EQ(aboutLog.Only("InitGraphics").size(), 1u);
  EXPECT_TRUE(aboutView.animate);
}

TEST_F(Commands_, CamerTwiceSwitchesTheCameraToolOnAndOff) {
  QAction* camer = FindButton(*form->Toolbar1, "camer");
  camer->trigger();
  EXPECT_TRUE(camer->isChecked());
  // The tool's active value is -1 when on and 0 when off, so comparing it with 1 would fail.
  EXPECT_EQ(view.tool().active, -1);
  camer->trigger();
  EXPECT_FALSE(camer->isChecked());
  EXPECT_EQ(view.tool().active, 0);
  EXPECT_EQ(log.Only("CameraTool.Active").back(), "CameraTool.Active(0)");
}

TEST_F(Commands_, ToolbarClickClearsTheListsButKeepsTheSelection) {
  Click("sphere");
  Frame();
  Click("sphere");
  Frame();
  form->ComboTupe->setCurrentIndex(0);
  form->ComboNumber->setCurrentIndex(form->ComboNumber->count() - 1);
  // Taken after the lists were changed, so the comparison below covers the effect of the toolbar
  // click alone.
  const int32_t kind = CurrentKind, slot = CurrentSlot;
  log.Clear();
  Click("zoomin");
  EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
  EXPECT_EQ(form->ComboNumber->currentIndex(), -1);
  EXPECT_EQ(CurrentKind, kind);
  EXPECT_EQ(CurrentSlot, slot);
  // Confirms that the button's own command still ran besides clearing the lists.
  EXPECT_TRUE(log.Contains("Camera.SetOrtho(-4.5,4.5,-4.5,4.5)"));
}

TEST_F(Commands_, KeylessEntryRunsNoCommand) {
  Click("sphere");
  Frame();
  const SceneRecord before = Scene;
  log.Clear();
  // An empty key picks the toolbar entry that has no key. The click must pass through without
  // matching a command.
  Click("");
  EXPECT_TRUE(Scene == before);
  EXPECT_EQ(CurrentKind, kSphere);
  // Perspective and Animate calls are tolerated here; another recorded call would mean that the
  // click had reached the view.
  EXPECT_TRUE(log.Without({"Perspective", "Animate"}).empty());
}

TEST_F(Commands_, ScreenSaveItemRunsTheExport) {
  platform.programFolder = dir;  // no screensaver beside it: the export fails
  form->mnuScreenSave->trigger();
  // The folder is made before the export finds that it cannot finish, so it exists even though the
  // failure box is shown.
  EXPECT_TRUE(fs::is_directory(dir / "ScreenSave"));
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].text, QString::fromUtf8("Программа не может создать заставку"));
}

// --- Delete and New --------------------------------------------------------------------

TEST_F(Commands_, DeleteFreesTheObjectAndClearsSelectionAndLists) {
  Click("sphere");
  Frame();
  form->ComboTupe->setCurrentIndex(0);
  form->mnuEMove->trigger();
  EXPECT_EQ(CurrentKind, 0);
  // A radius of 0 is what marks a sphere slot as free, so deleting amounts to clearing that field.
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
  EXPECT_EQ(form->ComboNumber->currentIndex(), -1);
  // Nothing selected: only the lists are cleared.
  form->ComboTupe->setCurrentIndex(0);
  form->mnuEMove->trigger();
  EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
}

TEST_F(Commands_, NewEmptiesTheTablesAndForgetsTheFile) {
  Click("Torys");
  Frame();
  // Set by hand to imitate an opened file, so the test can see New clear it without reading one
  // from disk.
  SceneFileOpen = kTrue;
  Click("new");
  EXPECT_EQ(SceneFileOpen, kFalse);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_EQ(Scene.TorusTable.Rings[0], 0);
  EXPECT_EQ(Scene.TorusTable.Red[0], 1.0f);  // colours stay
}

// --- Open and Save ---------------------------------------------------------------------

TEST_F(Commands_, SaveAfterOpenWritesIntoTheOpenedFileWithoutADialog) {
  SceneRecord stored;
  stored.SphereTable.Radius[0] = 2;
  ASSERT_TRUE(WriteSceneFile(dir / "a.3dx", stored));
  openAnswer = Path("a.3dx");
  Click("Open");
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 2.0f);
  // Differs from the 2 on disk, so reading back 5 proves that the file was rewritten.
  Scene.SphereTable.Radius[0] = 5;
  Click("save");
  EXPECT_EQ(Saves(), 0);
  EXPECT_TRUE(saveErrors.empty());
  auto back = ReadSceneFile(dir / "a.3dx");
  ASSERT_TRUE(back);
  EXPECT_EQ(back.value().SphereTable.Radius[0], 5.0f);
}

TEST_F(Commands_, SaveAfterNewAsksAgain) {
  ASSERT_TRUE(WriteSceneFile(dir / "a.3dx", SceneRecord{}));
  openAnswer = Path("a.3dx");
  form->mnuFileOpen->trigger();
  // New drops the link to a.3dx, so the following Save has to show its dialog and use the new
  // name.
  form->mnuFileNew->trigger();
  saveAnswer = Path("b.3dx");
  form->mnufileSave->trigger();
  EXPECT_EQ(Saves(), 1);
  EXPECT_TRUE(fs::exists(dir / "b.3dx"));
}

TEST_F(Commands_, TwoSavesWithoutOpenBothAsk) {
  Click("sphere");
  Frame();
  saveAnswer = Path("b");  // typed without an extension: ".3dx" is added
  Click("save");
  Click("save");
  EXPECT_EQ(Saves(), 2);
  // Saving through the dialog does not mark a scene file as open. That is why the second Save
  // asked again instead of writing straight to b.3dx.
  EXPECT_EQ(SceneFileOpen, kFalse);
  EXPECT_FALSE(fs::exists(dir / "b"));
  auto back = ReadSceneFile(dir / "b.3dx");
  ASSERT_TRUE(back);
  EXPECT_TRUE(back.value() == Scene);
  // A name with an extension of its own stays as typed.
  saveAnswer = Path("c.scene");
  Click("save");
  EXPECT_TRUE(fs::exists(dir / "c.scene"));
}

TEST_F(Commands_, CancelledSaveWritesNothing) {
  Click("save");
  EXPECT_EQ(Saves(), 1);
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(saveErrors.empty());
}

TEST_F(Commands_, FailedSaveReportsAndLeavesTheScene) {
  Click("sphere");
  Frame();
  const SceneRecord before = Scene;
  // Save does not create the missing folders, so the write fails with the system's reason in the
  // message.
  saveAnswer = Path("missing/folder/x.3dx");
  Click("save");
  ASSERT_EQ(saveErrors.size(), 1u);
  EXPECT_EQ(saveErrors[0], QString::fromUtf8("Не удалось сохранить «") + saveAnswer +
                               QString::fromUtf8("»: нет такого файла или папки"));
  EXPECT_TRUE(Scene == before);
  // Texts beyond the record's 102 bytes fail the same way, in Russian, and nothing is
  // written.
  Scene.TextTable.Text[0] = std::string(103, 'a');
  saveAnswer = Path("long.3dx");
  Click("save");
  ASSERT_EQ(saveErrors.size(), 2u);
  EXPECT_TRUE(saveErrors[1].startsWith(
      QString::fromUtf8("Не удалось сохранить «") + saveAnswer +
      QString::fromUtf8("»: тексты занимают 103 байт, а в запись сцены помещается не больше 102.")))
      << saveErrors[1].toStdString();
  EXPECT_FALSE(fs::exists(dir / "long.3dx"));
  // The message goes on to say how to get out.
  const QString& why = saveErrors[1];
  for (const char* part : {"сократите тексты", "(Del)", "«Новый»"})
    EXPECT_TRUE(why.contains(QString::fromUtf8(part))) << part << " in " << why.toStdString();
}

// Save after Open goes to the opened name as it is now; a failure names the file.
// Save after Open goes to the opened name as it is now; a failure names the file.

// Save over a file that another program changed since it was opened or saved asks first;
// "Нет" leaves the other program's file, "Да" replaces it, and an unchanged file is saved
// without a question.
TEST_F(Commands_, SaveOverAFileChangedByAnotherProgramAsks) {
  // Three ways a file can change under the editor, each leaving different traces. Appending alters
  // the size, the rewrite keeps the bytes and size but moves the time, and the rename keeps bytes,
  // size and time but puts another file under the name.
  const struct {
    const char* how;
    std::function<void(const fs::path&)> change;
  } changes[] = {
      {"appended to", [](const fs::path& p) { std::ofstream(p, std::ios::app) << "more"; }},
      {"rewritten, same size",
       [](const fs::path& p) {
         const std::vector<uint8_t> bytes = fakes::Bytes(p);
         fakes::Put(p, bytes);
         // Moves the time forward explicitly, since a rewrite this soon after the save could
         // otherwise carry the same timestamp on a file system with coarse times.
         fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(5));
       }},
      {"replaced by rename",
       [](const fs::path& p) {
         const fs::path other = p.string() + ".new";
         fakes::Put(other, fakes::Bytes(p));
         // Copies the old time onto the replacement, so neither time nor content gives the change
         // away and the file's identity has to be noticed.
         fs::last_write_time(other, fs::last_write_time(p));
         fs::rename(other, p);
       }},
  };
  auto questions = [this] {
    int n = 0;
    // Counts just the Yes/No boxes; the comparison adds 1 or 0.
    for (const MessageRequest& r : platform.boxes) n += r.buttons == BoxButtons::YesNo;
    return n;
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.how);
    platform.boxes.clear();
    SceneRecord stored;
    stored.SphereTable.Radius[0] = 2;
    const fs::path file = dir / "a.3dx";
    ASSERT_TRUE(WriteSceneFile(file, stored));
    openAnswer = Path("a.3dx");
    Click("Open");
    Scene.SphereTable.Radius[0] = 3;
    Click("save");  // nothing changed the file: no question
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(ReadSceneFile(file).value().SphereTable.Radius[0], 3.0f);
    c.change(file);
    // Taken after the outside change, so the check after "Нет" compares with the other program's
    // bytes and not with ours.
    const std::vector<uint8_t> theirs = fakes::Bytes(file);
    Scene.SphereTable.Radius[0] = 4;
    platform.answers = {BoxAnswer::No};
    Click("save");
    ASSERT_EQ(questions(), 1);
    EXPECT_EQ(platform.boxes.back().text,
              QString::fromUtf8("Файл «") + Path("a.3dx") +
                  QString::fromUtf8("» изменён другой программой. Заменить его?"));
    EXPECT_EQ(fakes::Bytes(file), theirs);
    platform.answers = {BoxAnswer::Yes};
    Click("save");
    // The boxes pile up within a case, so the total is 2: one question for "Нет" and one for "Да".
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(ReadSceneFile(file).value().SphereTable.Radius[0], 4.0f);
    // After the replacement the editor must remember the new state of the file, or this save would
    // ask a third time.
    Scene.SphereTable.Radius[0] = 5;
    Click("save");  // the file is ours again
    EXPECT_EQ(questions(), 2);
    EXPECT_EQ(ReadSceneFile(file).value().SphereTable.Radius[0], 5.0f);
    // The next case starts again from a newly written file with no trace of this change.
    fs::remove(file);
  }
}

TEST_F(Commands_, FailedOpenIsShownAndChangesNothing) {
  SceneRecord stored;
  stored.SphereTable.Radius[0] = 2;
  ASSERT_TRUE(WriteSceneFile(dir / "a.3dx", stored));
  openAnswer = Path("a.3dx");
  Click("Open");
  // Far shorter than a scene record, so reading must stop with the "too short" reason rather than
  // accept a partial scene.
  fakes::Put(dir / "short.3dx", std::vector<uint8_t>(1000, 0));
  // Unsaved values that differ from the file, so a failed open that touched the scene or the
  // selection would be seen. The 4 also proves where the later Save went.
  Scene.SphereTable.Radius[0] = 4;
  CurrentKind = kSphere;
  const SceneRecord before = Scene;
  // A FIFO planted as a scene is refused at once (a writer of our own keeps it open, so a
  // read that waited would wait for ever rather than for a writer).
  ASSERT_EQ(::mkfifo((dir / "planted.3dx").c_str(), 0600), 0);
  const int keep = ::open((dir / "planted.3dx").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(keep, 0);
  struct Case {
    const char* file;
    QString reason;
  } cases[] = {
      {"nothing.3dx", QString::fromUtf8("нет такого файла или папки")},
      {"planted.3dx", QString::fromUtf8("это не обычный файл")},
      {"short.3dx", QString::fromUtf8("файл повреждён или это не файл сцены: он короче сцены")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    saveErrors.clear();
    openAnswer = Path(c.file);
    Click("Open");
    ASSERT_EQ(saveErrors.size(), 1u);
    EXPECT_EQ(saveErrors[0],
              QString::fromUtf8("Не удалось открыть «") + openAnswer + "»: " + c.reason);
    EXPECT_TRUE(Scene == before);
    EXPECT_EQ(SceneFileOpen, kTrue);
    EXPECT_EQ(CurrentKind, kSphere);
  }
  ::close(keep);
  // Save still goes to the file that did open.
  saveErrors.clear();
  Click("save");
  EXPECT_TRUE(saveErrors.empty());
  EXPECT_EQ(ReadSceneFile(dir / "a.3dx").value().SphereTable.Radius[0], 4.0f);
  openAnswer.clear();  // cancelled
  Click("Open");
  EXPECT_TRUE(Scene == before);
  EXPECT_TRUE(saveErrors.empty());
}

// --- Model -----------------------------------------------------------------------------

TEST_F(Commands_, ModelLoadReportsSuccessAndLeavesItsFilter) {
  {
    std::ofstream f(dir / "m.txt", std::ios::binary);
    f << "0 1 2 3 \n0 4 5 6 \n";
  }
  std::vector<QString> filters;
  // Replaces the scripted answer so that the filter of each open request can be recorded.
  platform.onOpen = [&](const FileRequest& r) -> std::optional<QString> {
    filters.push_back(r.filter);
    return Path("m.txt");
  };
  form->mnuLoadModel->trigger();
  EXPECT_EQ(filters, std::vector<QString>{"*.*|*.*"});
  EXPECT_EQ(ModelLoaded, kTrue);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, QString::fromUtf8("Загрузка модели завершена"));
  EXPECT_EQ(boxes[0].second, QString::fromUtf8("Поздравляем"));
  // Row 1 is the second line, "0 4 5 6", and index 3 is its last number, 6.
  EXPECT_EQ(ModelRows[1].Values[3], 6.0);
  // The scene Open now offers the model's filter.
  form->mnuFileOpen->trigger();
  EXPECT_EQ(filters.back(), "*.*|*.*");
}

TEST_F(Commands_, ModelLoadFailureReportsAndHidesTheModel) {
  // A missing file, and a FIFO that would make the load wait for ever.
  ASSERT_EQ(::mkfifo((dir / "model.fifo").c_str(), 0600), 0);
  const int keep = ::open((dir / "model.fifo").c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(keep, 0);
  for (const char* file : {"absent.txt", "model.fifo"}) {
    SCOPED_TRACE(file);
    boxes.clear();
    // Set to true each time, so the check sees the failed load itself hide a model that was
    // showing.
    ModelLoaded = kTrue;
    openAnswer = Path(file);
    form->mnuLoadModel->trigger();
    EXPECT_EQ(ModelLoaded, kFalse);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].first, QString::fromUtf8("Загрузка модели завершена некорректно"));
    EXPECT_EQ(boxes[0].second, QString::fromUtf8("Извинити"));
    EXPECT_EQ(form->CommonDialog1.Filter, "*.*|*.*");
  }
  ::close(keep);
}

TEST_F(Commands_, CancelledModelLoadChangesNothing) {
  ModelLoaded = kTrue;
  form->mnuLoadModel->trigger();
  // The dialog did appear once; with no answer scripted it counts as cancelled.
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(ModelLoaded, kTrue);
  EXPECT_TRUE(boxes.empty());
}

// The model command through Qt's real open dialog: the name typed into the focused widget,
// a mesh file chosen by its extension in any case, the success and failure boxes as for a
// point list.
TEST_F(Commands_, MeshModelThroughTheRealDialog) {
  {
    std::ofstream f(dir / "Part.STL", std::ios::binary);
    // Millimetres, Z-up: the scene's (0, 0, 0), (1, 0, 0), (0, 1, 0) in centimetres, Y-up.
    f << "solid part\nfacet normal 0 -1 0\nouter loop\nvertex 0 0 0\nvertex 10 0 0\n"
         "vertex 0 0 10\nendloop\nendfacet\nendsolid part\n";
    // The face names vertices 1, 2 and 3 but the file defines just one, so the load must fail.
    std::ofstream(dir / "broken.obj", std::ios::binary) << "v 0 0 0\nf 1 2 3\n";
  }
  // Queues the typing before the dialog exists. The timer fires inside the dialog's event loop,
  // waits up to 5 seconds for a focused line edit, then types the name and presses Return.
  auto typeName = [](const char* name) {
    QTimer::singleShot(0, [name] {
      (void)QTest::qWaitFor(
          [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && qobject_cast<QLineEdit*>(QApplication::focusWidget());
          },
          5000);
      QWidget* focus = QApplication::focusWidget();
      if (!qobject_cast<QLineEdit*>(focus)) {
        // Closes the dialog when no line edit got the focus, so the blocked command returns and
        // the test fails instead of hanging.
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      QTest::keyClicks(focus, QString::fromUtf8(name));
      // Asks for the focus again because typing may have moved it, for example to a completion
      // list.
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
  };
  platform.onOpen = [this](const FileRequest& r) {
    FileRequest inDir = r;
    // The trailing slash makes the test folder the starting place without proposing a file, so the
    // bare typed name resolves there.
    inDir.name = QString::fromStdString(dir.string()) + "/";
    return QtPlatform().ChooseOpenFile(inDir);
  };

  typeName("Part.STL");
  form->mnuLoadModel->trigger();
  EXPECT_EQ(ModelLoaded, kTrue);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, QString::fromUtf8("Загрузка модели завершена"));
  EXPECT_EQ(boxes[0].second, QString::fromUtf8("Поздравляем"));
  ASSERT_TRUE(ModelIsMesh);
  ASSERT_EQ(ModelMesh.objects.size(), 1u);
  EXPECT_EQ(ModelMesh.objects[0].name, "part");
  // The frame draws the mesh's triangle in the model's place, before the tables.
  log.Clear();
  renderer->Draw();
  // The corner at Z = 10 mm arrives as (0, 1, 0): ten millimetres become one centimetre and the
  // file's Z becomes the scene's Y.
  EXPECT_TRUE(log.Contains("DrawVertices(GL_TRIANGLES,3,{0,0,0,1,0,0,0,1,0})"))
      << ::testing::PrintToString(log.Only("DrawVertices"));

  boxes.clear();
  typeName("broken.obj");
  form->mnuLoadModel->trigger();
  EXPECT_EQ(ModelLoaded, kFalse);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, QString::fromUtf8("Загрузка модели завершена некорректно"));
  EXPECT_EQ(boxes[0].second, QString::fromUtf8("Извинити"));
  EXPECT_EQ(form->CommonDialog1.Filter, "*.*|*.*");
  log.Clear();
  renderer->Draw();
  EXPECT_FALSE(log.Contains("DrawVertices(GL_TRIANGLES,3,{0,0,0,1,0,0,0,1,0})"));
}

// --- BMP snapshot ----------------------------------------------------------------------

TEST_F(Commands_, SnapshotHidesTheGridForTheDialogAndResetsFilterAndGrid) {
  // Starting with the grid off tells a reset from a restore: the command turns the grid on
  // afterwards whatever it was before.
  form->mnuVGrids->trigger();  // grid off, unchecked
  QString filterInDialog;
  // Starts as true, so the check below passes only if the save hook really ran and saw the grid
  // off.
  bool gridInDialog = true;
  platform.onSave = [&](const FileRequest& r) -> std::optional<QString> {
    filterInDialog = r.filter;
    gridInDialog = renderer->m_Grids;
    return Path("shot.bmp");
  };
  log.Clear();
  form->mnuFSaveBMP->trigger();
  EXPECT_EQ(filterInDialog, "Windows BMP|*.bmp");
  EXPECT_FALSE(gridInDialog);
  EXPECT_TRUE(log.Contains("Redraw()"));
  EXPECT_TRUE(log.Contains("MakeCurrent()"));  // read from the view's own context
  EXPECT_TRUE(log.Contains("ViewWidth()"));
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
  EXPECT_TRUE(renderer->m_Grids);
  EXPECT_FALSE(form->mnuVGrids->isChecked());  // the menu mark is not touched
}

TEST_F(Commands_, SnapshotPointerIsTheHourglassWhileBusy) {
  QtPlatform().SetBusyPointer(true);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  QtPlatform().SetBusyPointer(false);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
  // The snapshot leaves the default pointer behind, written or not.
  saveAnswer = Path("shot.bmp");
  form->mnuFSaveBMP->trigger();
  saveAnswer = Path("no/such/folder/shot.bmp");
  form->mnuFSaveBMP->trigger();
  // Two snapshots give two true/false pairs. The second one fails to write and must still put the
  // pointer back.
  EXPECT_EQ(platform.pointer, (std::vector<bool>{true, false, true, false}));
  saveAnswer.clear();  // cancelled: no hourglass
  form->mnuFSaveBMP->trigger();
  EXPECT_EQ(platform.pointer.size(), 4u);
}

// The snapshot proposes a picture beside the scene, never the scene file itself; the
// scene Save proposes the scene's file, never the picture.
TEST_F(Commands_, SnapshotAndSaveProposeTheirOwnNames) {
  std::vector<QString> proposed;
  platform.onSave = [&](const FileRequest& r) -> std::optional<QString> {
    proposed.push_back(r.name);
    // Cancels each dialog after noting its proposed name, so nothing is written.
    return std::nullopt;
  };
  form->mnuFSaveBMP->trigger();  // no scene file yet: no name
  ASSERT_TRUE(WriteSceneFile(dir / "trap.3dx", SceneRecord{}));
  openAnswer = Path("trap.3dx");
  Click("Open");
  form->mnuFSaveBMP->trigger();
  Click("new");
  Click("save");
  form->mnuFSaveBMP->trigger();
  // In order: a snapshot with no scene file, a snapshot after opening trap.3dx with the extension
  // swapped to .bmp, then Save and a snapshot after New has forgotten the name.
  EXPECT_EQ(proposed, (std::vector<QString>{"", Path("trap.bmp"), "", ""}));
  EXPECT_EQ(fakes::Bytes(dir / "trap.3dx"), EncodeScene(SceneRecord{}).value());
}

// A scene kept under a ".bmp" name: the snapshot proposes no name rather than the scene.
TEST_F(Commands_, SnapshotOfASceneNamedLikeAPictureProposesNoName) {
  std::vector<QString> proposed;
  platform.onSave = [&](const FileRequest& r) -> std::optional<QString> {
    proposed.push_back(r.name);
    return std::nullopt;
  };
  ASSERT_TRUE(WriteSceneFile(dir / "scene.bmp", SceneRecord{}));
  openAnswer = Path("scene.bmp");
  Click("Open");
  ASSERT_EQ(SceneFileOpen, kTrue);
  form->mnuFSaveBMP->trigger();
  // Swapping the extension of scene.bmp would give scene.bmp again and the picture would replace
  // the scene, so the proposed name is left empty.
  EXPECT_EQ(proposed, (std::vector<QString>{""}));
}

TEST_F(Commands_, FailedSnapshotIsShownAndStillResetsFilterAndGrid) {
  saveAnswer = Path("shot");  // ".bmp" is added
  renderer->m_Grids = true;
  form->mnuFSaveBMP->trigger();  // the recording view has no pixels to read
  ASSERT_EQ(saveErrors.size(), 1u);
  EXPECT_EQ(saveErrors[0], QString::fromUtf8("Не удалось сохранить «") + Path("shot.bmp") +
                               QString::fromUtf8("»: нет изображения для сохранения"));
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
  EXPECT_TRUE(renderer->m_Grids);
  // A failure must not leave an empty or partial picture behind.
  EXPECT_TRUE(fs::is_empty(dir));
}

// The real save dialog: a name typed without an extension comes back with the filter's.
TEST_F(Commands_, SaveDialogAddsTheExtensionToATypedName) {
  struct Case {
    const char* filter;
    const char* typed;
    const char* chosen;
  } cases[] = {{"3D file(*.3dx)|*.3dx", "scene1", "scene1.3dx"},
               {"Windows BMP|*.bmp", "shot", "shot.bmp"},
               {"3D file(*.3dx)|*.3dx", "kept.name", "kept.name"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QString seenFocus;
    // Capturing by reference works because ChooseSaveFile blocks until the dialog closes, so c and
    // seenFocus outlive the lambda.
    QTimer::singleShot(0, [&c, &seenFocus] {
      // Types into whatever has the focus once the dialog is up, as a user would.
      (void)QTest::qWaitFor(
          [] {
            QWidget* modal = QApplication::activeModalWidget();
            return modal && qobject_cast<QLineEdit*>(QApplication::focusWidget());
          },
          5000);
      QWidget* modal = QApplication::activeModalWidget();
      QWidget* w = QApplication::focusWidget();
      // Kept for the failure message, which then tells which widget had the focus instead of the
      // line edit.
      seenFocus = w ? w->metaObject()->className() : QStringLiteral("nothing");
      auto* edit = qobject_cast<QLineEdit*>(w);
      if (!edit) {
        if (modal) modal->close();
        return;
      }
      // The dialog opens with "x" proposed; selecting it makes the typed name replace it rather
      // than extend it.
      edit->selectAll();
      QTest::keyClicks(edit, c.typed);
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    const auto chosen = QtPlatform().ChooseSaveFile({form.get(), "t", c.filter, Path("x")});
    ASSERT_TRUE(chosen) << seenFocus.toStdString();
    EXPECT_EQ(QFileInfo(*chosen).fileName(), c.chosen);
  }
}

TEST_F(Commands_, CancelledSnapshotWritesNothingButResetsFilterAndGrid) {
  // Differs from the scene filter expected at the end, so the reset after a cancelled snapshot is
  // visible.
  form->CommonDialog1.Filter = "*.*|*.*";
  log.Clear();
  form->mnuFSaveBMP->trigger();
  EXPECT_EQ(Saves(), 1);
  // Cancelling ends the command before the view is redrawn for the picture, yet the filter and
  // grid are still reset.
  EXPECT_FALSE(log.Contains("Redraw()"));
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_EQ(form->CommonDialog1.Filter, "3D file(*.3dx)|*.3dx");
  EXPECT_TRUE(renderer->m_Grids);
}

}  // namespace
