// Unsaved work survives the end of the editor: on a real display the scene is edited, Esc
// (or a SIGTERM) ends the editor, and the next start offers the scene back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "editor/Toolbar.h"
#include "editor/mConstants.h"
#include "scene/SceneCodec.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// A user data folder of the test's own, as the desktop platform finds it.
class Recovery : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    home = fs::temp_directory_path() /
           ("orvel_recovery_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home / "data");
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    platform.dataFolder = QtPlatform().DataFolder();
  }
  void TearDown() override {
    mConstants::Shutdown();
    ResetSharedState();
    fs::remove_all(home);
  }

  fs::path RecoveryPath() const { return platform.dataFolder / "recovery.3dx"; }

  // Starts the editor as main() does and waits for its first frames.
  frmMain& Start() {
    mConstants::Main({}, platform);
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return mConstants::MainForm && mConstants::MainForm->isVisible(); }, 10000));
    frmMain& form = *mConstants::MainForm;
    int frames = 0;
    auto c = QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
    EXPECT_TRUE(QTest::qWaitFor([&frames] { return frames >= 2; }, 10000)) << "no frames";
    QObject::disconnect(c);
    return form;
  }

  // A new sphere, stored from the panel by the next frames.
  void AddSphere(frmMain& form) {
    QAction* sphere = FindButton(*form.Toolbar1, QStringLiteral("sphere"));
    ASSERT_NE(sphere, nullptr);
    sphere->trigger();
    int frames = 0;
    auto c = QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
    ASSERT_TRUE(QTest::qWaitFor([&frames] { return frames >= 2; }, 10000));
    QObject::disconnect(c);
    ASSERT_EQ(Scene.SphereTable.Radius[0], 1.0f);
  }

  testing::ScriptedPlatform platform;  // the real GL view; boxes answered from a script
  fs::path home;
};

TEST_F(Recovery, EscKeepsTheEditAndTheNextStartRestoresIt) {
  ASSERT_EQ(platform.dataFolder, home / "data" / "editor_recovery_gltest");
  {
    frmMain& form = Start();
    EXPECT_TRUE(platform.boxes.empty());  // nothing to offer on a first start
    AddSphere(form);
    // Without a window manager activation may not be reported; the key goes to the view.
    QApplication::setActiveWindow(&form);
    form.Lumen1Widget->setFocus();
    QTest::keyClick(form.Lumen1Widget, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
    EXPECT_TRUE(platform.boxes.empty());  // nothing is asked at the end
  }
  auto kept = ReadSceneFile(RecoveryPath());
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().SphereTable.Radius[0], 1.0f);
  mConstants::Shutdown();
  ResetSharedState();

  platform.answers = {BoxAnswer::Yes};
  frmMain& form = Start();
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].buttons, BoxButtons::YesNo);
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Question);
  EXPECT_TRUE(Scene == kept.value());
  EXPECT_EQ(SceneFileOpen, kFalse);
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  // The restored scene has no file: Save asks for a name, and then nothing is left to keep.
  platform.saveAnswer = QString::fromStdString((home / "restored").string());
  form.mnufileSave->trigger();
  ASSERT_EQ(platform.saves.size(), 1u);
  EXPECT_EQ(ReadSceneFile(home / "restored.3dx").value(), kept.value());
  form.close();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, NoDiscardsTheKeptSceneAndAnUnchangedSceneLeavesNothing) {
  {
    frmMain& form = Start();
    AddSphere(form);
    form.close();
  }
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  mConstants::Shutdown();
  ResetSharedState();
  platform.answers = {BoxAnswer::No};
  frmMain& form = Start();
  EXPECT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 0.0f);
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  form.close();  // the scene as started: nothing to keep
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, TheTimerKeepsChangesAndSaveOrNewTakesThemBack) {
  frmMain& form = Start();
  ASSERT_NE(form.RecoveryTimer, nullptr);
  EXPECT_TRUE(form.RecoveryTimer->isActive());
  EXPECT_EQ(form.RecoveryTimer->interval(), 60000);
  AddSphere(form);
  form.RefreshRecovery();  // what the timer runs
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  EXPECT_EQ(ReadSceneFile(RecoveryPath()).value().SphereTable.Radius[0], 1.0f);
  form.mnuFileNew->trigger();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  AddSphere(form);
  form.RefreshRecovery();
  ASSERT_TRUE(fs::exists(RecoveryPath()));
  platform.saveAnswer = QString::fromStdString((home / "saved.3dx").string());
  form.mnufileSave->trigger();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
  form.RefreshRecovery();
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

TEST_F(Recovery, SigtermEndsTheEditorKeepingTheScene) {
  frmMain& form = Start();
  AddSphere(form);
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  EXPECT_FALSE(form.isVisible());
  auto kept = ReadSceneFile(RecoveryPath());
  ASSERT_TRUE(kept) << kept.error();
  EXPECT_EQ(kept.value().SphereTable.Radius[0], 1.0f);
}

// Before the window shows there is nothing to keep: the signal ends the program at once.
TEST_F(Recovery, SigtermDuringTheStartEndsTheProgram) {
  mConstants::Main({}, platform);
  ASSERT_FALSE(mConstants::MainForm && mConstants::MainForm->isVisible());
  ASSERT_EQ(::raise(SIGTERM), 0);
  ASSERT_TRUE(QTest::qWaitFor([this] { return platform.quits == 1; }, 5000));
  EXPECT_FALSE(fs::exists(RecoveryPath()));
}

}  // namespace
}  // namespace orvel
