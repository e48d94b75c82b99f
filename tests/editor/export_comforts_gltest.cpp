// The export dialogs' comforts on a real display: the last settings, folder and type kept
// between runs with the scene's name proposed, number limits shown and refused aloud, the
// transparency warning, "Сохранено" in the status bar, titles that fit, and a long picture
// under a progress dialog whose Cancel leaves no file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <filesystem>

#include "editor/frmExportPicture.h"
#include "editor/frmMain.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/DialogKeys.h"
#include "tests/editor/GreenCube.h"
#include "tests/editor/ShownEditor.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::Press;
using testing::Type;
using testing::WhenShown;

// Replaces the whole number the way a user does: focus, Ctrl+A, then one key at a time, so the box
// judges every intermediate value. setValue would skip that and clamp the number instead. The keys
// go to whichever widget holds the focus, so the dialog must already be on screen.
void Retype(QSpinBox* box, const QString& text) {
  box->setFocus();
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  Type(text);
}

// Runs the real editor window on a scene file in a temporary folder. Start is apart from SetUp so
// that a test can call DestroyEditor and then Start to play a second run of the program: the
// folder and the stored settings outlive the form, and only what was stored can carry over.
struct ExportComforts : ::testing::Test, testing::ShownEditor {
  fs::path dir;
  QString scene;

  void SetUp() override {
    dir = testing::GreenCubeIn("orvel_export_comforts_");
    scene = Path("demo.3dx");
    // The file must exist before Start, which opens it as its last step but one.
    ASSERT_TRUE(WriteSceneFile(fs::path(scene.toStdString()), Scene));
    Start();
  }
  void Start() {
    MakeEditor();
    ASSERT_TRUE(ShowEditor(640, 480));
    // Opening by path gives the editor the scene's folder and name, from which the export commands
    // build their proposal, demo.png beside demo.3dx.
    ASSERT_TRUE(form->OpenSceneFile(scene));
    form->Lumen1->Redraw();
  }
  void TearDown() override {
    // The editor goes first, while the shared scene and the folder it works on still exist. The
    // reset then keeps this test's globals from reaching the next one.
    DestroyEditor();
    ResetSharedState();
    fs::remove_all(dir);
  }
  QString Path(const char* name) const { return QString::fromStdString((dir / name).string()); }
};

TEST_F(ExportComforts, SettingsFolderAndTypeAreKeptBetweenRunsAndTheScenesNameIsProposed) {
  fs::create_directories(dir / "out");
  // The handler has to be in place before the trigger: the export dialog is modal, so trigger()
  // comes back only after the handler has closed it. For the same reason the values it captures
  // can be checked right after trigger().
  WhenShown<frmExportPicture>([](frmExportPicture* d) {
    Retype(d->txtWidth, "320");
    Retype(d->txtHeight, "200");
    d->cboSmoothing->setFocus();
    Press(Qt::Key_Down);  // 2×
    Press(Qt::Key_Return);
  });
  QString proposed;
  // Records the proposal, then passes the request on to the real Qt file dialog, because the test
  // needs a type picked by hand there and a scripted answer would carry only a path.
  platform.onSave = [&](const FileRequest& r) {
    proposed = r.name;
    FileRequest here = r;
    // The trailing slash makes this a folder with no file name, so the typed "shot" is the whole
    // name.
    here.name = Path("out") + "/";
    WhenShown<QFileDialog>([](QFileDialog* d) {
      Type("shot");
      // fileTypeCombo and fileNameEdit are object names inside Qt's own file dialog; a native
      // dialog has no such children to find.
      d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->setFocus();
      Press(Qt::Key_Down);  // JPEG
      // Back to the name field, so that Return accepts the dialog rather than acting on the type
      // list.
      d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setFocus();
      Press(Qt::Key_Return);
    });
    return QtPlatform().ChooseSaveFile(here);
  };
  form->mnuFExportImage->trigger();
  EXPECT_EQ(proposed, Path("demo.png"));  // the scene's folder and name, the first type
  // "shot" was typed bare, so the .jpg comes from the chosen type.
  ASSERT_TRUE(fs::exists(dir / "out" / "shot.jpg"));
  EXPECT_EQ(QImage(Path("out/shot.jpg")).size(), QSize(320, 200));

  // A new run of the editor starts where the last export ended.
  DestroyEditor();
  Start();
  PictureChoice seen;
  WhenShown<frmExportPicture>([&](frmExportPicture* d) {
    seen = d->Picture();
    Press(Qt::Key_Return);
  });
  // An empty optional is a cancelled dialog: the proposal is recorded and no second picture is
  // written.
  platform.onSave = [&](const FileRequest& r) {
    proposed = r.name;
    return std::optional<QString>();
  };
  form->mnuFExportImage->trigger();
  EXPECT_EQ(seen.width, 320);
  EXPECT_EQ(seen.height, 200);
  EXPECT_EQ(seen.supersample, 2);
  // Three sources meet here: the folder and the .jpg come from the last export, while the base
  // name is again the scene's, not the "shot" typed before.
  EXPECT_EQ(proposed, Path("out/demo.jpg"));
}

TEST_F(ExportComforts, NumberBoxesShowTheirLimitsAndRefuseBeyondThemAloud) {
  QStringList labels;
  int width = 0;
  QString hint;
  bool hintShown = false;
  WhenShown<frmExportPicture>([&](frmExportPicture* d) {
    for (QLabel* l : d->findChildren<QLabel*>()) labels << l->text();
    // Typed digit by digit: 2, 20, 200 and 2000 are within 16384, the fifth digit would make
    // 20000, so the box stays at 2000 while the hint quotes the number that was tried.
    Retype(d->txtWidth, "20000");
    width = d->txtWidth->value();
    hint = d->lblLimits->text();
    // Read while the dialog is open, since a child of a closed dialog is not visible whatever its
    // text.
    hintShown = d->lblLimits->isVisible();
    Retype(d->txtWidth, "300");
    // Appended last, so labels.back() below is the hint after a valid number.
    labels << d->lblLimits->text();
    Press(Qt::Key_Escape);
  });
  form->mnuFExportImage->trigger();
  EXPECT_TRUE(labels.contains(QString::fromUtf8("Ширина (1–16384)")))
      << labels.join(" | ").toStdString();
  EXPECT_EQ(width, 2000);  // the last digit was refused...
  EXPECT_EQ(hint.toStdString(), "Ширина: не больше 16384, введено 20000");  // ...and said so
  EXPECT_TRUE(hintShown);
  EXPECT_EQ(labels.back(), QString());  // gone once the number is in range

  WhenShown<frmExportPicture>([&](frmExportPicture* d) {
    // The same rule with the frame limit: 500 passes, and the last zero would make 5000, above
    // 3600.
    Retype(d->txtFrames, "5000");
    hint = d->lblLimits->text();
    Press(Qt::Key_Escape);
  });
  form->mnuFExportAnimation->trigger();
  EXPECT_EQ(hint.toStdString(), "Кадров: не больше 3600, введено 5000");
}

TEST_F(ExportComforts, ATransparentJpegOrBmpAsksFirstAndAWrittenFileIsToldInTheStatusBar) {
  auto transparentAndOk = [](frmExportPicture* d) {
    d->txtWidth->setValue(40);
    d->txtHeight->setValue(30);
    d->chkTransparent->setFocus();
    // The dialog may open with the box already ticked from an earlier export, and a blind Space
    // would then clear it.
    if (!d->chkTransparent->isChecked()) Press(Qt::Key_Space);
    // Return is pressed from a number box, away from the check box that Space has just worked on.
    d->txtWidth->setFocus();
    Press(Qt::Key_Return);
  };
  for (const char* name : {"t.jpg", "t.bmp"}) {
    platform.boxes.clear();
    platform.saveAnswer = Path(name);
    // No must stop the export: one warning, and no file.
    platform.answers = {BoxAnswer::No};
    WhenShown<frmExportPicture>(transparentAndOk);
    form->mnuFExportImage->trigger();
    ASSERT_EQ(platform.boxes.size(), 1u) << name;
    EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Warning);
    EXPECT_NE(platform.boxes[0].text.indexOf(QString::fromUtf8("нет прозрачности")), -1);
    EXPECT_FALSE(fs::exists(dir / name));
  }
  // saveAnswer still holds t.bmp from the loop's last pass, so this is the same export with the
  // other answer.
  platform.answers = {BoxAnswer::Yes};
  WhenShown<frmExportPicture>(transparentAndOk);
  form->mnuFExportImage->trigger();
  ASSERT_TRUE(fs::exists(dir / "t.bmp"));
  EXPECT_EQ(form->SBar->currentMessage(), QString::fromUtf8("Сохранено: ") + Path("t.bmp"));

  // A PNG keeps its transparency: nothing to ask.
  platform.boxes.clear();
  platform.saveAnswer = Path("t.png");
  WhenShown<frmExportPicture>(transparentAndOk);
  form->mnuFExportImage->trigger();
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(QImage(Path("t.png")).hasAlphaChannel());
}

TEST_F(ExportComforts, TheDialogsAreWideEnoughForTheirTitles) {
  for (QAction* command : {form->mnuFExportImage, form->mnuFExportAnimation}) {
    int width = 0, needed = 0;
    WhenShown<frmExportPicture>([&](frmExportPicture* d) {
      width = d->width();
      // The title is measured in the dialog's own font, with 150 pixels of allowance beside it.
      needed = d->fontMetrics().horizontalAdvance(d->windowTitle()) + 150;
      Press(Qt::Key_Escape);
    });
    command->trigger();
    EXPECT_GE(width, needed) << command->text().toStdString();
  }
}

TEST_F(ExportComforts, ALongPictureShowsItsProgressAndCancelLeavesNoFile) {
  WhenShown<frmExportPicture>([](frmExportPicture* d) {
    d->txtWidth->setValue(4096);
    d->txtHeight->setValue(4096);
    d->cboSmoothing->setCurrentIndex(3);  // 8×: 64 tiles
    Press(Qt::Key_Return);
  });
  platform.saveAnswer = Path("long.png");
  QString title, cancel;
  bool cancelled = false;
  // trigger() does not return until the export ends, so the cancel has to come from a timer that
  // fires while the progress dialog is handling events.
  auto* canceller = new QTimer(form.get());
  canceller->setInterval(20);
  QObject::connect(canceller, &QTimer::timeout, [&] {
    // The progress dialog is made inside the export and the test has no pointer to it, so it is
    // looked for among the top-level windows. Waiting for a value of at least 1 puts the cancel in
    // the middle of the work, after a first step is done.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<QProgressDialog*>(w); p && p->isVisible() && p->value() >= 1) {
        title = p->labelText();
        if (auto* b = p->findChild<QPushButton*>()) cancel = b->text();
        p->cancel();
        cancelled = true;
        // Once is enough; later ticks would overwrite the captured texts.
        canceller->stop();
      }
  });
  canceller->start();
  form->mnuFExportImage->trigger();
  EXPECT_TRUE(cancelled);
  EXPECT_NE(title.indexOf(QString::fromUtf8("из 64")), -1) << title.toStdString();
  EXPECT_EQ(cancel, QString::fromUtf8("Отмена"));
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_FALSE(fs::exists(dir / "long.png"));
  // Looks at the whole folder, so a partial or temporary file under another name fails the test
  // too.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_EQ(e.path().filename(), "demo.3dx") << e.path();
}

}  // namespace
}  // namespace orvel
