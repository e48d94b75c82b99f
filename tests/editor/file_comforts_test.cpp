// "Сохранить как…", the recent files and opening a dropped scene file, against the real
// main window with a recording view and scripted dialogs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "editor/Commands.h"
#include "editor/EditHistory.h"
#include "editor/RecentFiles.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/CommandsFixture.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"

namespace fs = std::filesystem;
using namespace orvel;

namespace {

// A test scripts the dialogs through platform.openAnswer and saveAnswer, triggers a menu action,
// then checks three places: the shared Scene, the requests and boxes the platform recorded, and
// the files on disk. The radius of sphere 0 serves as a tag: each scene gets its own number, so
// the number found in memory or in a file tells which scene went there.
struct FileComforts : orvel::testing::CommandsFixture {
  QTemporaryDir settings;  // this test's own user settings
  QTemporaryDir files;

  void SetUp() override {
    // Must come before OpenForm, since setPath affects only QSettings objects made after it. The
    // path is process-wide, so each test points it at its own empty folder; otherwise the recent
    // list of one test, or of the user, would show up in another.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ResetSharedState();
    OpenForm();
  }
  void TearDown() override {
    // The form is closed before the reset because it works on the shared state.
    CloseForm();
    ResetSharedState();
  }

  QString Path(const char* name) const { return files.filePath(QString::fromUtf8(name)); }
  static fs::path Fs(const QString& p) { return fs::path(p.toStdString()); }
  // A scene file holding one sphere of radius `r`.
  QString SceneWithSphere(const char* name, float r) const {
    // A local record, so making a file leaves the editor's own Scene as it was.
    SceneRecord s;
    s.SphereTable.Radius[0] = r;
    // EXPECT rather than ASSERT, because ASSERT can be used only in a function returning void.
    EXPECT_TRUE(WriteSceneFile(Fs(Path(name)), s));
    return Path(name);
  }
  // The items of "Недавние файлы" as the menu shows them when it opens.
  QList<QAction*> RecentItems() {
    // The signal stands in for opening the submenu, without a popup on the screen. Entries and
    // their enabled state belong to that moment, so call this again after files or the list have
    // changed.
    emit form->mnuFileRecent->aboutToShow();
    return form->mnuFileRecent->actions();
  }
  // Gives -1 for a file that cannot be read, a value no test uses as a radius, so a missing file
  // fails the comparison instead of matching by chance.
  static float SphereOnDisk(const QString& p) {
    Result<SceneRecord> r = ReadSceneFile(Fs(p));
    return r ? r.value().SphereTable.Radius[0] : -1.0f;
  }
};

// --- Save As -------------------------------------------------------------------------

TEST_F(FileComforts, SaveAsAsksThenSaveWritesThereWithoutAsking) {
  Scene.SphereTable.Radius[0] = 2;
  platform.saveAnswer = Path("first.3dx");
  form->mnufileSave->trigger();  // no file yet: Save asks
  ASSERT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(SphereOnDisk(Path("first.3dx")), 2.0f);

  Scene.SphereTable.Radius[0] = 3;
  platform.saveAnswer = Path("second.3dx");
  form->mnuFileSaveAs->trigger();
  ASSERT_EQ(platform.saves.size(), 2u);
  EXPECT_EQ(SphereOnDisk(Path("second.3dx")), 3.0f);
  EXPECT_EQ(SceneFileOpen, kTrue);

  Scene.SphereTable.Radius[0] = 4;
  form->mnufileSave->trigger();  // now without a dialog, into the Save As file
  // The count of requests is still 2, which is how the test sees that no dialog was shown.
  EXPECT_EQ(platform.saves.size(), 2u);
  EXPECT_EQ(SphereOnDisk(Path("second.3dx")), 4.0f);
  // The first file keeps its 2, so Save As moved the target instead of adding one.
  EXPECT_EQ(SphereOnDisk(Path("first.3dx")), 2.0f);
}

TEST_F(FileComforts, SaveAsAfterOpenAlwaysAsksAndMovesTheTarget) {
  const QString opened = SceneWithSphere("opened.3dx", 1);
  platform.openAnswer = opened;
  form->mnuFileOpen->trigger();
  ASSERT_EQ(SceneFileOpen, kTrue);
  Scene.SphereTable.Radius[0] = 5;
  platform.saveAnswer = Path("copy");  // typed without an extension
  form->mnuFileSaveAs->trigger();
  // Open has already given Save a target, yet Save As must ask all the same.
  ASSERT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(SphereOnDisk(Path("copy.3dx")), 5.0f);
  EXPECT_EQ(SphereOnDisk(opened), 1.0f);
  Scene.SphereTable.Radius[0] = 6;
  form->mnufileSave->trigger();
  EXPECT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(SphereOnDisk(Path("copy.3dx")), 6.0f);
  EXPECT_EQ(SphereOnDisk(opened), 1.0f);
}

// "Загрузить модель" leaves the dialogs showing every file; a scene saved afterwards under
// a name without an extension is still a ".3dx".
TEST_F(FileComforts, ASceneNameAfterLoadingAModelGetsTheSceneExtension) {
  const QString model = Path("model.txt");
  {
    // The inner scope closes the file, so the line is on disk before the editor reads it.
    QFile f(model);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("0 0.000000 0.000000 0.000000 \n");
  }
  platform.openAnswer = model;
  form->mnuLoadModel->trigger();
  platform.boxes.clear();
  Scene.SphereTable.Radius[0] = 7;
  for (QAction* save : {form->mnuFileSaveAs, form->mnufileSave}) {
    // Forgets the target so that Save asks as well. Without this the second pass would write
    // straight into typed.3dx, and plain.3dx would not appear.
    SceneFileOpen = kFalse;
    platform.saveAnswer = Path(save == form->mnufileSave ? "plain" : "typed");
    save->trigger();
  }
  EXPECT_EQ(SphereOnDisk(Path("typed.3dx")), 7.0f);
  EXPECT_EQ(SphereOnDisk(Path("plain.3dx")), 7.0f);
  EXPECT_FALSE(QFileInfo::exists(Path("typed")));
  EXPECT_FALSE(QFileInfo::exists(Path("plain")));
}

// Each save dialog is titled as its command; Open keeps the usual title.
TEST_F(FileComforts, SaveDialogsAreTitledAsTheirCommands) {
  // An empty answer is a cancelled dialog: each command stops after its request has been recorded,
  // and nothing is read or written.
  platform.saveAnswer.clear();
  platform.openAnswer.clear();
  form->mnufileSave->trigger();
  form->mnuFileSaveAs->trigger();
  form->mnuFSaveBMP->trigger();
  form->mnuFileOpen->trigger();
  ASSERT_EQ(platform.saves.size(), 3u);
  EXPECT_EQ(platform.saves[0].title, QString::fromUtf8("Сохранить"));
  EXPECT_EQ(platform.saves[1].title, QString::fromUtf8("Сохранить как…"));
  EXPECT_EQ(platform.saves[2].title, QString::fromUtf8("Сохранить как BMP"));
  ASSERT_EQ(platform.opens.size(), 1u);
  EXPECT_EQ(platform.opens[0].title, QString::fromUtf8("Выбор файла"));
}

TEST_F(FileComforts, SaveAsCancelledOrFailedChangesNothing) {
  Scene.SphereTable.Radius[0] = 2;
  platform.saveAnswer.clear();
  form->mnuFileSaveAs->trigger();
  EXPECT_EQ(SceneFileOpen, kFalse);

  // Here the dialog is answered but the folder does not exist, so the failure comes from the
  // write, after a name was chosen.
  platform.saveAnswer = Path("no/such/folder/x.3dx");
  form->mnuFileSaveAs->trigger();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Critical);
  EXPECT_TRUE(platform.boxes[0].text.contains("x.3dx")) << platform.boxes[0].text.toStdString();
  EXPECT_EQ(SceneFileOpen, kFalse);
  // Save still asks: no target was made.
  platform.saveAnswer.clear();
  form->mnufileSave->trigger();
  // Three requests: the cancelled Save As, the failed one and this Save. Had the failed path
  // become the target, Save would have tried it without asking and the count would be 2.
  EXPECT_EQ(platform.saves.size(), 3u);
  // Neither the cancelled nor the failed name may enter the list.
  EXPECT_TRUE(RecentFiles::Load().isEmpty());
}

// --- Recent files --------------------------------------------------------------------

TEST_F(FileComforts, RecentFilesListTheLastEightOpenedOrSavedNewestFirst) {
  EXPECT_TRUE(RecentItems().isEmpty());
  EXPECT_FALSE(form->mnuFileRecent->menuAction()->isEnabled());
  // Ten files for a list of eight, so the oldest two, s0 and s1, have to drop out.
  for (int i = 0; i < 10; ++i) {
    const QString name = SceneWithSphere(qPrintable(QStringLiteral("s%1.3dx").arg(i)), 1);
    platform.openAnswer = name;
    form->mnuFileOpen->trigger();
  }
  platform.saveAnswer = Path("saved.3dx");
  form->mnuFileSaveAs->trigger();
  // Opening s5 again moves it to the top instead of listing it twice.
  platform.openAnswer = Path("s5.3dx");
  form->mnuFileOpen->trigger();

  // After the ten opens the list runs s9 to s2. Saving puts saved.3dx on top and pushes out s2,
  // leaving s3 last. Opening s5 moves it to the top without changing the length, hence the gap
  // between s6 and s4.
  const QStringList want = {Path("s5.3dx"), Path("saved.3dx"), Path("s9.3dx"), Path("s8.3dx"),
                            Path("s7.3dx"), Path("s6.3dx"),    Path("s4.3dx"), Path("s3.3dx")};
  EXPECT_EQ(RecentFiles::Load(), want);
  const QList<QAction*> items = RecentItems();
  ASSERT_EQ(items.size(), 8);
  for (int i = 0; i < 8; ++i) {
    // The action's data holds the path as stored, while the text is for display: it may have
    // something before the path and uses native separators, so only its end is compared.
    EXPECT_EQ(items[i]->data().toString(), want[i]);
    EXPECT_TRUE(items[i]->text().endsWith(QDir::toNativeSeparators(want[i])));
    EXPECT_TRUE(items[i]->isEnabled());
  }
  EXPECT_TRUE(form->mnuFileRecent->menuAction()->isEnabled());
  // Kept in the editor's own settings, not the screensaver's.
  QSettings editor(QSettings::UserScope, "orvel", "orvel");
  EXPECT_EQ(editor.value("RecentFiles").toStringList(), want);
  QSettings saver(QSettings::UserScope, "ScreenSave", "ScreenSave");
  EXPECT_TRUE(saver.allKeys().isEmpty());
}

TEST_F(FileComforts, ChoosingARecentFileOpensItAndAMissingOneIsDisabled) {
  const QString a = SceneWithSphere("a.3dx", 1.5f);
  const QString b = SceneWithSphere("b.3dx", 2.5f);
  platform.openAnswer = a;
  form->mnuFileOpen->trigger();
  platform.openAnswer = b;
  form->mnuFileOpen->trigger();
  ASSERT_EQ(Scene.SphereTable.Radius[0], 2.5f);

  QList<QAction*> items = RecentItems();
  ASSERT_EQ(items.size(), 2);
  // Newest first: b was opened last, so a is the second item.
  ASSERT_EQ(items[1]->data().toString(), a);
  items[1]->trigger();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.5f);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(platform.opens.size(), 2u);  // no dialog for a recent file
  EXPECT_EQ(RecentFiles::Load().first(), a);
  // Opening from the list is an undo step like Open.
  form->mnuEUndo->trigger();
  // Undo returns to b's scene, the one shown before the list was used.
  EXPECT_EQ(Scene.SphereTable.Radius[0], 2.5f);

  ASSERT_TRUE(QFile::remove(b));
  // Taken anew, because the removal shows only when the menu opens again. Choosing a had put it on
  // top, so b is now the second item; it stays listed although its file is gone.
  items = RecentItems();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[1]->data().toString(), b);
  EXPECT_FALSE(items[1]->isEnabled());
  EXPECT_TRUE(items[0]->isEnabled());
}

TEST_F(FileComforts, ARecentFileNamedWithAnAmpersandShowsIt) {
  const QString name = SceneWithSphere("black & white.3dx", 1);
  platform.openAnswer = name;
  form->mnuFileOpen->trigger();
  const QList<QAction*> items = RecentItems();
  ASSERT_EQ(items.size(), 1);
  // In menu text Qt takes a single ampersand as a shortcut mark and draws a doubled one as one
  // character. The doubling belongs to the text alone; the path used for opening must keep its
  // single ampersand.
  EXPECT_TRUE(items[0]->text().endsWith(QStringLiteral("black && white.3dx")));
  items[0]->trigger();
  EXPECT_EQ(platform.boxes.size(), 0u);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.0f);
}

TEST_F(FileComforts, ACommandLineSceneIsARecentFileAndWhereUndoStops) {
  const QString a = SceneWithSphere("start.3dx", 1.25f);
  ASSERT_TRUE(form->OpenSceneFile(a));  // the start-up's open of the command line's scene
  form->Draw();
  EXPECT_EQ(RecentFiles::Load(), QStringList{a});
  // Unlike the Open command, this start-up path leaves no undo step, so the user cannot step back
  // to the empty scene from before it.
  EXPECT_FALSE(form->mnuEUndo->isEnabled());
}

// The start-up opens the command line's scene without the commands: the submenu is
// usable as soon as the file menu opens.
TEST_F(FileComforts, ACommandLineSceneOnAFirstStartMakesTheRecentMenuUsable) {
  ASSERT_FALSE(form->mnuFileRecent->menuAction()->isEnabled());
  const QString a = SceneWithSphere("first.3dx", 1);
  ASSERT_TRUE(form->OpenSceneFile(a));
  // popup() returns at once, where exec() would wait for a choice. Only the file menu opens here,
  // not the submenu, so the submenu must be filled and enabled by this step: a disabled submenu
  // could not be opened to fill itself.
  form->mnuFile->popup(QPoint(0, 0));
  EXPECT_TRUE(form->mnuFileRecent->menuAction()->isEnabled());
  // Read directly and not through RecentItems(), whose signal would fill the submenu and hide the
  // very failure this test looks for.
  const QList<QAction*> items = form->mnuFileRecent->actions();
  ASSERT_EQ(items.size(), 1);
  EXPECT_EQ(items[0]->data().toString(), a);
  form->mnuFile->close();
}

TEST_F(FileComforts, RecentListLogicIsPureAndBounded) {
  QStringList l;
  // Promoted takes a list and returns a new one, so the rule is tested without a form or settings.
  // Twelve names go in, 0 to 11; the eight newest stay and 3 to 0 fall off the end.
  for (int i = 0; i < 12; ++i) l = RecentFiles::Promoted(l, QString::number(i));
  EXPECT_EQ(l, (QStringList{"11", "10", "9", "8", "7", "6", "5", "4"}));
  // A name already in the list is moved, not added: the length stays eight and "4" is not pushed
  // out.
  EXPECT_EQ(RecentFiles::Promoted(l, "7"), (QStringList{"7", "11", "10", "9", "8", "6", "5", "4"}));
}

// --- Drop ----------------------------------------------------------------------------

// Sends a drag over `target` and drops it; true when the drag was taken.
bool DropOn(QObject* target, const QList<QUrl>& urls) {
  // The events keep only a pointer to this data. sendEvent delivers at once and returns after the
  // handler, so a local object lives long enough.
  QMimeData data;
  data.setUrls(urls);
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  const bool taken = enter.isAccepted();
  // Sent even when the drag was refused, which a real drag would not do, so the drop handler has
  // to turn down a wrong file by itself too.
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return taken && drop.isAccepted();
}

TEST_F(FileComforts, ADroppedSceneFileOpensLikeOpenOnTheWindowAndOnTheView) {
  const QString a = SceneWithSphere("drop.3dx", 1.75f);
  // Upper case on purpose: the extension must be recognised in either case.
  const QString b = SceneWithSphere("DROP2.3DX", 0.5f);
  EXPECT_TRUE(form->acceptDrops());
  EXPECT_TRUE(DropOn(form.get(), {QUrl::fromLocalFile(a)}));
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.75f);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_TRUE(platform.opens.empty());
  EXPECT_EQ(RecentFiles::Load().first(), a);

  // Sent to the view's own widget, since the view lies over the window and is what a user would
  // drop onto.
  EXPECT_TRUE(DropOn(form->Lumen1Widget, {QUrl::fromLocalFile(b)}));
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.5f);
  // The drop was an Open: undo brings back the scene before it.
  form->mnuEUndo->trigger();
  EXPECT_EQ(Scene.SphereTable.Radius[0], 1.75f);
}

TEST_F(FileComforts, DroppingAFileOfAnotherNameDoesNothing) {
  Scene.SphereTable.Radius[0] = 3;
  // Both files hold valid scenes, so a refusal can come only from the name. The second has .3dx
  // inside the name but not at its end.
  SceneWithSphere("scene.txt", 1);
  SceneWithSphere("scene.3dx.bak", 1);
  EXPECT_FALSE(DropOn(form.get(), {QUrl::fromLocalFile(Path("scene.txt"))}));
  EXPECT_FALSE(DropOn(form.get(), {QUrl::fromLocalFile(Path("scene.3dx.bak"))}));
  // The name ends in .3dx, but the address is not a local file.
  EXPECT_FALSE(DropOn(form.get(), {QUrl("https://example.org/scene.3dx")}));
  EXPECT_FALSE(DropOn(form->Lumen1Widget, {QUrl::fromLocalFile(Path("scene.txt"))}));
  EXPECT_EQ(Scene.SphereTable.Radius[0], 3.0f);
  EXPECT_EQ(SceneFileOpen, kFalse);
  // A wrong file is refused silently: no box, and the scene, the target and the recent list stay
  // as they were.
  EXPECT_TRUE(platform.boxes.empty());
  EXPECT_TRUE(RecentFiles::Load().isEmpty());
}

TEST_F(FileComforts, ADroppedSceneThatDoesNotLoadIsToldLikeAFailedOpen) {
  QFile bad(Path("short.3dx"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("ZVN");
  // Closed before the drop, so the three bytes are on disk when the editor reads them.
  bad.close();
  Scene.SphereTable.Radius[0] = 3;
  // The result is not checked: the name is a scene's, so the fault shows only on reading, and what
  // counts is what the user is told.
  DropOn(form.get(), {QUrl::fromLocalFile(Path("short.3dx"))});
  // A failed load must leave the scene in memory whole, with no half-read record in its place.
  EXPECT_EQ(Scene.SphereTable.Radius[0], 3.0f);
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_TRUE(platform.boxes[0].text.contains("short.3dx"));
  EXPECT_TRUE(RecentFiles::Load().isEmpty());
}

}  // namespace
