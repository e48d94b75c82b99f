// The shown main window driven through the X display as a user drives it: files dragged
// in from another X client with the X drag and drop messages, keys pressed on the display
// while a text box of the panel has the focus, a bar dragged with the pointer; and the
// selection outline in the window's own pictures.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QUrl>
#include <QWindow>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/Commands.h"
#include "editor/EditHistory.h"
#include "editor/ModelFileOptions.h"
#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "render/Model.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ShownEditor.h"
#include "tests/render/PixelCheck.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

class RealInput : public ::testing::Test, public orvel::testing::ShownEditor {
 protected:
  void SetUp() override {
    ResetSharedState();
    MakeEditor();
    ASSERT_TRUE(ShowEditor(1000, 760));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    view = dynamic_cast<LumenWidget*>(form->Lumen1);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->Surface() && view->Surface()->isExposed(); }));
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
  }

  void Click(const char* key) {
    QAction* b = FindButton(*form->Toolbar1, QString::fromUtf8(key));
    ASSERT_NE(b, nullptr) << key;
    b->trigger();
    form->Lumen1->Redraw();
  }
  // A scene file of one cube of edge `size`.
  QString CubeScene(const char* name, float size) {
    SceneRecord r;
    r.CubeTable.Size[0] = size;
    const QString path = dir.filePath(QString::fromUtf8(name));
    EXPECT_TRUE(WriteSceneFile(fs::path(QFile::encodeName(path).toStdString()), r));
    return path;
  }
  // A point of `w` on the screen.
  static QPoint OnScreen(const QWidget* w, QPoint local) { return w->mapToGlobal(local); }
  static QPoint CentreOf(const QWidget* w) { return OnScreen(w, w->rect().center()); }

  struct DragRun {
    int exitCode = -1;
    QStringList lines;
  };
  // Drags `file` over the window from another X client through `path` (screen points),
  // then drops it at the last point or leaves the window there; the editor's event loop
  // runs meanwhile, as it would.
  DragRun Drag(const QString& file, const char* end, const QList<QPoint>& path) {
    QStringList args{QString::number(form->winId()), QUrl::fromLocalFile(file).toString(),
                     QString::fromLatin1(end)};
    for (const QPoint& p : path) args << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    QProcess source;
    source.start(QStringLiteral(ORVEL_XDND_SOURCE), args);
    EXPECT_TRUE(source.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return source.state() == QProcess::NotRunning; }, 30000));
    DragRun run;
    run.exitCode = source.exitStatus() == QProcess::NormalExit ? source.exitCode() : -1;
    run.lines = QString::fromUtf8(source.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    return run;
  }

  // Keys pressed on the X display (xdotool through the XTest extension) while the window
  // has the input focus; they reach the widget with the keyboard focus, as a user's do.
  // `keys` is one key or several separated by spaces, pressed one after the other.
  void Press(const char* keys) {
    const QStringList args =
        QStringList{"windowfocus", "--sync", QString::number(form->winId()), "key"} +
        QString::fromLatin1(keys).split(' ');
    ASSERT_EQ(QProcess::execute("xdotool", args), 0);
    // The X server has the keys now; the editor takes them in as its loop runs.
    QTest::qWait(250);
  }
  static QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  LumenWidget* view = nullptr;
  QTemporaryDir dir;
};

// --- Focus ---------------------------------------------------------------------------

// No window manager runs here: another window has the keyboard, and a click into the view
// must bring it to the editor, so the next key press reaches the view.
TEST_F(RealInput, AClickIntoTheViewTakesTheKeyboardWithoutAWindowManager) {
  QWidget other;
  other.setGeometry(1050, 10, 120, 80);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(form->isActiveWindow());

  const bool panelShown = form->mnuVИнструменты->isChecked();
  const QPoint at = CentreOf(form->Lumen1Widget);
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(at.x()),
                                          QString::number(at.y()), "click", "1"}),
            0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->isActiveWindow(); }, 3000))
      << "the click left the keyboard with the other window";
  // F2, pressed on the X display into whichever window has the keyboard.
  ASSERT_EQ(QProcess::execute("xdotool", {"key", "F2"}), 0);
  EXPECT_TRUE(
      QTest::qWaitFor([&] { return form->mnuVИнструменты->isChecked() != panelShown; }, 3000))
      << "F2 did not reach the editor";
}

// --- Drops -----------------------------------------------------------------------------

TEST_F(RealInput, ASceneFileDraggedInAcrossTheViewAndDroppedOnItOpens) {
  Click("sphere");
  ASSERT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  const QString file = CubeScene("dropped.3dx", 2);
  // In over the panel side, across the view, dropped on its middle.
  const QPoint panel = OnScreen(form->HScroll1, {5, 5});
  const QPoint middle = CentreOf(form->Lumen1Widget);
  const DragRun run = Drag(file, "drop", {panel, middle + QPoint(40, 30), middle});
  ASSERT_EQ(run.exitCode, 0) << run.lines.join('\n').toStdString();
  ASSERT_EQ(run.lines.size(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(run.lines[i].endsWith("accept")) << i;
  EXPECT_EQ(run.lines[3], "finished accept");
  // It opened as Open does, and the editor lives on.
  EXPECT_EQ(Scene.CubeTable.Size[0], 2.0f);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(form->SceneFiles.ScenePath(), fs::path(QFile::encodeName(file).toStdString()));
  EXPECT_TRUE(platform.opens.empty());
  EXPECT_TRUE(form->isVisible());
  form->Lumen1->Redraw();
  EXPECT_TRUE(form->Lumen1->ReadFrame());
}

TEST_F(RealInput, ASceneFileOpensWhereverOnTheWindowItIsDropped) {
  struct Case {
    const char* name;
    QWidget* (*over)(frmMain&);
  } const cases[] = {
      {"the view", [](frmMain& f) { return f.Lumen1Widget; }},
      {"the angle box", [](frmMain& f) -> QWidget* { return f.txtAngel; }},
      {"a bar", [](frmMain& f) -> QWidget* { return f.HScroll1; }},
      {"the tool bar", [](frmMain& f) -> QWidget* { return f.Toolbar1; }},
  };
  float size = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    size += 1;
    const QString file = CubeScene("anywhere.3dx", size);
    const QWidget* over = c.over(*form);
    const DragRun run = Drag(file, "drop", {CentreOf(over)});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.value(1), "finished accept");
    EXPECT_EQ(Scene.CubeTable.Size[0], size);
  }
  // The angle box took no text from the drop.
  EXPECT_FALSE(form->txtAngel->text().contains("anywhere"));
}

TEST_F(RealInput, OtherFilesAreRefusedOverTheViewAndNothingChanges) {
  Click("sphere");
  const QString text = dir.filePath("notes.txt");
  QFile f(text);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a scene\n");
  f.close();
  const QString scene = CubeScene("kept.3dx", 3);
  const QPoint panel = OnScreen(form->HScroll1, {5, 5});
  const QPoint middle = CentreOf(form->Lumen1Widget);
  struct Case {
    const char* name;
    QString file;
    const char* end;
  } const cases[] = {
      {"a text file dropped on the view", text, "drop"},
      {"a scene file dragged across the view and out again", scene, "leave"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DragRun run = Drag(c.file, c.end, {panel, middle, middle + QPoint(-30, 20)});
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 4);
    if (c.file == text) {
      for (int i = 0; i < 3; ++i) EXPECT_TRUE(run.lines[i].endsWith("refuse")) << i;
      EXPECT_EQ(run.lines[3], "finished refuse");
    } else {
      EXPECT_EQ(run.lines[3], "left");
    }
    EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
    EXPECT_EQ(Scene.CubeTable.Size[0], 0.0f);
    EXPECT_EQ(SceneFileOpen, kFalse);
    EXPECT_TRUE(platform.boxes.empty());
  }
  EXPECT_TRUE(form->isVisible());
}

// The lists after a scene file opened: the toolbar's "Open" takes both lists' selection, as
// every toolbar button does; a dropped scene leaves them the same way, so they show no
// kind and number of the scene that went.
TEST_F(RealInput, ADroppedSceneLeavesTheListsAsTheOpenButtonDoes) {
  struct Case {
    const char* name;
    bool drop;
  } const cases[] = {{"the toolbar's Open", false}, {"a drop", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click("new");
    Click("box");  // a cube
    Click("box");
    ASSERT_TRUE(form->SelectObject(kCube, 1));
    ASSERT_EQ(form->ComboNumber->currentIndex(), 1);
    const QString file = CubeScene("one.3dx", 2);  // one cube: no cube 2
    if (c.drop) {
      const DragRun run = Drag(file, "drop", {CentreOf(form->Lumen1Widget)});
      ASSERT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.lines.value(1), "finished accept");
    } else {
      platform.openAnswer = file;
      Click("Open");
      platform.openAnswer.clear();
    }
    ASSERT_EQ(Scene.CubeTable.Size[0], 2.0f);
    EXPECT_EQ(CurrentKind, 0);
    EXPECT_EQ(form->ComboTupe->currentIndex(), -1);
    EXPECT_EQ(form->ComboNumber->currentIndex(), -1);
    EXPECT_EQ(form->ComboNumber->currentText(), QString());
  }
}

// A mesh file dropped on the view loads as the model, with the up axis "Загрузить модель"
// last kept, as after its dialog.
TEST_F(RealInput, AMeshFileDroppedLoadsAsTheModelWithTheRememberedUpAxis) {
  const QString obj = dir.filePath("tower.obj");
  QFile f(obj);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("v 0 0 0\nv 1 0 0\nv 0 0 2\nf 1 2 3\n");  // upright when z is up
  f.close();
  struct Case {
    int up;     // the dialog's up axis: the format's (y for OBJ), "Y", "Z"
    float top;  // the model's highest y
  } const cases[] = {{0, 0.0f}, {2, 2.0f}, {1, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.up);
    ModelFileOptions kept(ModelFileOptions::Use::Load);
    kept.upBox->setCurrentIndex(c.up);
    kept.Remember();
    platform.boxes.clear();
    ModelLoaded = kFalse;
    const DragRun run = Drag(obj, "drop", {CentreOf(form->Lumen1Widget)});
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.lines.value(1), "finished accept");
    EXPECT_EQ(ModelLoaded, kTrue);
    ASSERT_TRUE(ModelIsMesh);
    float top = -1e9f;
    for (const exchange::MeshObject& o : ModelMesh.objects)
      for (const exchange::Vec3& p : o.positions) top = std::max(top, p[1]);
    EXPECT_NEAR(top, c.top, 1e-5);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, QString::fromUtf8("Загрузка модели завершена"));
  }
  QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"))
      .remove(QStringLiteral("ModelLoad"));
}

// --- The scene's file in the undo steps ---------------------------------------------------

TEST_F(RealInput, UndoOfAnOpenThenSaveAsksForANameAndLeavesTheOpenedFileAlone) {
  Click("sphere");
  const QString eight = CubeScene("eight.3dx", 4);
  const QByteArray before = Bytes(eight);
  form->Lumen1Widget->setFocus();
  platform.openAnswer = eight;
  Press("ctrl+o");
  ASSERT_EQ(platform.opens.size(), 1u);
  ASSERT_EQ(Scene.CubeTable.Size[0], 4.0f);
  Press("ctrl+z");
  ASSERT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  ASSERT_EQ(Scene.CubeTable.Size[0], 0.0f);
  EXPECT_EQ(SceneFileOpen, kFalse);
  // The sphere scene never had a file: Save asks, and the user cancels.
  Press("ctrl+s");
  EXPECT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(Bytes(eight), before);
  // Redo brings the opened file back as Save's target.
  Press("ctrl+shift+z");
  ASSERT_EQ(Scene.CubeTable.Size[0], 4.0f);
  Scene.CubeTable.Size[0] = 5;
  Press("ctrl+s");
  EXPECT_EQ(platform.saves.size(), 1u);
  auto read = ReadSceneFile(fs::path(QFile::encodeName(eight).toStdString()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value().CubeTable.Size[0], 5.0f);
}

TEST_F(RealInput, UndoOfNewBringsBackTheFileSaveWritesTo) {
  const QString a = CubeScene("a.3dx", 2);
  form->Lumen1Widget->setFocus();
  platform.openAnswer = a;
  Press("ctrl+o");
  ASSERT_EQ(Scene.CubeTable.Size[0], 2.0f);
  Press("ctrl+n");
  ASSERT_EQ(Scene.CubeTable.Size[0], 0.0f);
  EXPECT_TRUE(form->SceneFiles.ScenePath().empty());
  Press("ctrl+z");
  ASSERT_EQ(Scene.CubeTable.Size[0], 2.0f);
  EXPECT_EQ(form->SceneFiles.ScenePath(), fs::path(QFile::encodeName(a).toStdString()));
  Scene.CubeTable.Size[0] = 3;
  Press("ctrl+s");
  EXPECT_TRUE(platform.saves.empty());
  auto read = ReadSceneFile(fs::path(QFile::encodeName(a).toStdString()));
  ASSERT_TRUE(read);
  EXPECT_EQ(read.value().CubeTable.Size[0], 3.0f);
  // Redo of New: the scene has no file again.
  Press("ctrl+y");
  EXPECT_EQ(Scene.CubeTable.Size[0], 0.0f);
  EXPECT_EQ(SceneFileOpen, kFalse);
  EXPECT_TRUE(form->SceneFiles.ScenePath().empty());
}

TEST_F(RealInput, UndoOfAnEditMadeBeforeASaveKeepsTheSavedName) {
  const QString named = dir.filePath("named.3dx");
  form->Lumen1Widget->setFocus();
  Click("sphere");
  platform.saveAnswer = named;
  Press("ctrl+s");
  ASSERT_EQ(platform.saves.size(), 1u);
  Press("ctrl+z");
  ASSERT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  // The saved name stays: the next Save proposes it.
  platform.saveAnswer.clear();
  Press("ctrl+s");
  ASSERT_EQ(platform.saves.size(), 2u);
  EXPECT_EQ(platform.saves[1].name, named);
}

TEST_F(RealInput, AfterAFailedSaveTheNextSaveDialogProposesTheSameName) {
  Click("sphere");
  form->Lumen1Widget->setFocus();
  const QString unwritable = dir.filePath("no such folder/scene.3dx");
  platform.saveAnswer = unwritable;
  Press("ctrl+s");
  ASSERT_EQ(platform.saves.size(), 1u);
  ASSERT_EQ(platform.boxes.size(), 1u);  // the failure is told
  platform.saveAnswer.clear();
  Press("ctrl+s");
  ASSERT_EQ(platform.saves.size(), 2u);
  EXPECT_EQ(platform.saves[1].name, unwritable);
}

// --- Undo keys with the focus in a text box ---------------------------------------------

TEST_F(RealInput, UndoKeysInTheAngleBoxReachTheSceneAfterAMenuCommand) {
  Click("sphere");
  Click("sphere");
  // The user clicks into "Угол", types an angle, and deletes the object with the menu:
  // the focus stays in the box.
  const QPoint box = CentreOf(form->txtAngel);
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(box.x()),
                                          QString::number(box.y()), "click", "1"}),
            0);
  QTest::qWait(150);
  ASSERT_EQ(QApplication::focusWidget(), form->txtAngel);
  Press("ctrl+a");
  Press("3 0");
  form->Lumen1->Redraw();
  ASSERT_EQ(form->txtAngel->text(), "30");
  ASSERT_EQ(Scene.SphereTable.Angle[1], 30.0f);
  const SceneRecord typed = Scene;
  form->mnuEMove->trigger();
  form->Lumen1->Redraw();
  const SceneRecord deleted = Scene;
  ASSERT_FALSE(deleted == typed);
  ASSERT_EQ(QApplication::focusWidget(), form->txtAngel);
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить: удаление"));

  Press("ctrl+z");
  EXPECT_TRUE(Scene == typed) << "Ctrl+Z in the box undid no delete";
  EXPECT_EQ(form->mnuERedo->text(), QString::fromUtf8("Повторить: удаление"));
  Press("ctrl+shift+z");
  EXPECT_TRUE(Scene == deleted);
  Press("ctrl+z");
  EXPECT_TRUE(Scene == typed);
  Press("ctrl+y");
  EXPECT_TRUE(Scene == deleted);
  EXPECT_EQ(QApplication::focusWidget(), form->txtAngel);
}

TEST_F(RealInput, CtrlZInATextBoxTakesBackItsOwnTypingFirst) {
  Click("sphere");
  const QPoint box = CentreOf(form->txtAngel);
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(box.x()),
                                          QString::number(box.y()), "click", "1"}),
            0);
  QTest::qWait(150);
  ASSERT_EQ(QApplication::focusWidget(), form->txtAngel);
  const QString before = form->txtAngel->text();
  Press("ctrl+a");
  Press("1 2");
  ASSERT_EQ(form->txtAngel->text(), "12");
  Press("ctrl+z");
  EXPECT_NE(form->txtAngel->text(), "12");
  // The box's own edit was taken back, not the create.
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  // Once the box has nothing of its own left, the keys reach the scene.
  for (int i = 0; i < 4 && Scene.SphereTable.Radius[0] != 0.0f; ++i) Press("ctrl+z");
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_EQ(form->txtAngel->text(), before);
}

// Typing taken back in the "Текст" box leaves no step that changes nothing, and the box of
// a text object stays open, also when undo and redo bring the object back.
TEST_F(RealInput, CtrlZInTheTextBoxLeavesNoEmptyStepAndTheBoxOpen) {
  Click("text");
  const QPoint box = CentreOf(form->txt3dtext);
  ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", QString::number(box.x()),
                                          QString::number(box.y()), "click", "1"}),
            0);
  QTest::qWait(150);
  ASSERT_EQ(QApplication::focusWidget(), form->txt3dtext);
  const QString before = form->txt3dtext->text();
  const std::string stored = Scene.TextTable.Text[0];
  Press("End x y");
  form->Lumen1->Redraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Scene.TextTable.Text[0] != stored; }, 3000));
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить: текст"));
  Press("ctrl+z");
  EXPECT_EQ(form->txt3dtext->text(), before);
  form->Lumen1->Redraw();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Scene.TextTable.Text[0] == stored; }, 3000));
  QTest::qWait(100);
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить: создание"));
  EXPECT_TRUE(form->txt3dtext->isEnabled());
  // The create taken back and brought again: the text is selected, its box open.
  Press("ctrl+z");
  Press("ctrl+y");
  EXPECT_EQ(CurrentKind, kText);
  EXPECT_TRUE(form->txt3dtext->isEnabled());
}

// --- A bar dragged with the pointer ------------------------------------------------------

TEST_F(RealInput, ABarDragRestingLongerThanASecondIsOneStep) {
  Click("sphere");
  const size_t before = form->Edits->History().UndoSteps();
  QScrollBar* bar = form->HScrollR;
  QStyleOptionSlider opt;
  opt.initFrom(bar);
  opt.orientation = bar->orientation();
  opt.minimum = bar->minimum();
  opt.maximum = bar->maximum();
  opt.sliderPosition = opt.sliderValue = bar->value();
  opt.singleStep = bar->singleStep();
  opt.pageStep = bar->pageStep();
  opt.subControls = QStyle::SC_All;
  if (bar->orientation() == Qt::Horizontal) opt.state |= QStyle::State_Horizontal;
  const QRect handle =
      bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarSlider, bar);
  ASSERT_TRUE(handle.isValid());
  const QPoint from = bar->mapToGlobal(handle.center());
  auto at = [&](int dx) {
    return QStringList{QString::number(from.x() + dx), QString::number(from.y())};
  };
  // Press, move, rest with the button down for longer than the pause, move, release.
  const QStringList args = QStringList{"mousemove", "--sync"} + at(0) +
                           QStringList{"mousedown", "1", "mousemove", "--sync"} + at(15) +
                           QStringList{"sleep", "1.4", "mousemove", "--sync"} + at(30) +
                           QStringList{"mouseup", "1"};
  // The editor runs its loop and draws its frames meanwhile, as it does for a user.
  QProcess pointer;
  pointer.start("xdotool", args);
  ASSERT_TRUE(pointer.waitForStarted());
  while (pointer.state() != QProcess::NotRunning) {
    form->Lumen1->Redraw();
    QTest::qWait(20);
  }
  ASSERT_EQ(pointer.exitCode(), 0);
  QTest::qWait(100);
  form->Lumen1->Redraw();
  ASSERT_GT(Scene.SphereTable.Radius[0], 1.0f);
  EXPECT_EQ(form->Edits->History().UndoSteps(), before + 1);
  EXPECT_EQ(form->mnuEUndo->text(), QString::fromUtf8("Отменить: размер"));
  form->mnuEUndo->trigger();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
}

// --- The selection outline ---------------------------------------------------------------

// Pixels of `a` that differ from the background colour `bg`.
std::vector<bool> Covered(const RgbImage& a, orvel::testing::Rgb bg) {
  std::vector<bool> m(size_t(a.width) * a.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      m[size_t(y) * a.width + x] = !orvel::testing::Near(orvel::testing::PixelAt(a, x, y), bg, 6);
  return m;
}

TEST_F(RealInput, TheOutlineRingsTheSilhouetteAndLeavesTheObjectsOwnPixelsForEveryKind) {
  form->mnuVGrids->trigger();          // the object alone on the background
  renderer->OutlineColour = 0xFF00FF;  // magenta, unlike anything else in the picture
  const orvel::testing::Rgb magenta{255, 0, 255};
  struct Kind {
    const char* button;
    int32_t kind;
  } const kinds[] = {{"sphere", kSphere},
                     {"куб", kCube},
                     {"cone", kCone},
                     {"cylinder", kCylinder},
                     {"Icosahedron", kIcosahedron},
                     {"Tetrahedron", kTetrahedron},
                     {"Torys", kTorus},
                     {"text", kText}};
  for (const Kind& k : kinds) {
    for (const bool wire : {false, true}) {
      SCOPED_TRACE(std::string(k.button) + (wire ? " wireframe" : " solid"));
      form->mnuFileNew->trigger();
      Click(k.button);
      ASSERT_EQ(CurrentKind, k.kind);
      auto picture = [&](bool outline) {
        renderer->OutlineSelection = outline;
        form->Lumen1->Redraw();
        Result<RgbImage> frame = form->Lumen1->ReadFrame();
        EXPECT_TRUE(frame) << frame.error();
        return frame ? std::move(frame).value() : RgbImage{};
      };
      // The silhouette: the object drawn solid, without the outline.
      const RgbImage solid = picture(false);
      if (wire) form->mnuESolid->trigger();
      const RgbImage plain = picture(false);
      const RgbImage outlined = picture(true);
      ASSERT_GT(solid.width, 0);
      const orvel::testing::Rgb bg = orvel::testing::PixelAt(solid, 2, 2);
      const std::vector<bool> inside = Covered(solid, bg);
      int inSilhouette = 0, changedInside = 0, ring = 0, own = 0, ownKept = 0;
      for (int y = 0; y < solid.height; ++y)
        for (int x = 0; x < solid.width; ++x) {
          const bool in = inside[size_t(y) * solid.width + x];
          const orvel::testing::Rgb p = orvel::testing::PixelAt(plain, x, y),
                                    o = orvel::testing::PixelAt(outlined, x, y);
          if (in) {
            ++inSilhouette;
            changedInside += !orvel::testing::Near(p, o, 6);
            if (!orvel::testing::Near(p, bg, 6)) ++own, ownKept += orvel::testing::Near(p, o, 6);
          } else {
            ring += orvel::testing::Near(o, magenta, 30);
          }
        }
      ASSERT_GT(inSilhouette, 200) << orvel::testing::DumpImage(solid, "silhouette");
      // The object's own drawing (its wires and colours) shows through unchanged ...
      EXPECT_LE(changedInside, inSilhouette / 200)
          << orvel::testing::DumpImage(outlined, "outlined");
      EXPECT_GT(own, 0);
      EXPECT_GE(ownKept, own - own / 200);
      // ... and the outline lies around it.
      EXPECT_GT(ring, 60) << orvel::testing::DumpImage(outlined, "outlined");
    }
  }
}

}  // namespace
