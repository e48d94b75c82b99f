// Start-up: the splash and its five stages in order, the main window shown maximised
// afterwards, and a scene file named on the command line opened as Open does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <system_error>

#include "editor/mConstants.h"
#include "forms/FormUnits.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/fakes/Recording.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using fakes::CallLog;
using fakes::RecordingLumen;

// What each stage text found when it was shown.
struct StageSeen {
  QString text;
  // The form starts out null, so formLoaded and formVisible are separate: a form can exist and
  // still be hidden.
  bool formLoaded, formVisible, rendererMade;
  std::string signature;
  int32_t slices;
  // Length of the view's call log when the text appeared, which is also the index of the first
  // call logged after it.
  size_t viewCalls;
};

// The start-up objects live in mConstants and the scene in globals, so both outlast a test and are
// cleared around each one.
struct Startup : ::testing::Test {
  // Declared before the view, which is constructed from it; members are initialised in this order.
  CallLog log;
  RecordingLumen view{log};
  testing::ScriptedPlatform platform;
  std::vector<StageSeen> seen;

  void SetUp() override {
    ResetSharedState();
    platform.mainView = &view;
  }
  // Shutdown comes first, while the view and platform that the start-up was given still exist. It
  // also runs after a test that has already called Shutdown itself.
  void TearDown() override {
    mConstants::Shutdown();
    ResetSharedState();
  }
  // Starts the program as main() does, recording what each stage text finds.
  void Main(const QStringList& args = {}) {
    mConstants::Main(args, platform);
    // Connecting after Main still catches the first text, because the stages wait for the splash's
    // timer and that fires only once events are processed.
    QObject::connect(mConstants::Splash.get(), &frmSplash::loadTextShown,
                     [this](const QString& text) {
                       seen.push_back({text, mConstants::MainForm != nullptr,
                                       mConstants::MainForm && mConstants::MainForm->isVisible(),
                                       mConstants::Renderer != nullptr,
                                       std::string(Scene.Signature.begin(), Scene.Signature.end()),
                                       Slices, log.lines.size()});
                     });
  }
  // Waiting runs the event loop, which is what lets the splash timer fire and the stages proceed.
  // Gives false after five seconds without a visible main window.
  bool WaitForMain() {
    return QTest::qWaitFor([] { return mConstants::MainForm && mConstants::MainForm->isVisible(); },
                           5000);
  }
};

TEST_F(Startup, SplashAtItsDesignPlaceWithAOneShotTimer) {
  Main();
  frmSplash* s = mConstants::Splash.get();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(s->isVisible());
  EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(s->size(), QSize(TwipsToPixels(5670), TwipsToPixels(4440)));
  EXPECT_EQ(s->Label1->text(), "3D Orvel");
  EXPECT_EQ(s->Label1->font().family(), "Times New Roman");
  EXPECT_EQ(s->Label1->font().pointSizeF(), 48);
  EXPECT_EQ(s->Label1->palette().color(QPalette::WindowText), QColor(0x75, 0x75, 0xE3));
  EXPECT_EQ(s->Label2->text(), "Загрузка...");
  EXPECT_EQ(s->Label2->palette().color(QPalette::WindowText), QColor(0x2F, 0x61, 0xD5));
  EXPECT_EQ(s->lblLoad->text(), "");
  EXPECT_EQ(s->picIcon->pixmap().size(), QSize(104, 48));
  EXPECT_EQ(s->Timer1->interval(), 1);
  EXPECT_TRUE(s->Timer1->isSingleShot());
  EXPECT_TRUE(seen.empty());  // nothing runs before the timer
  // Lets the pending start-up finish before TearDown shuts it down.
  ASSERT_TRUE(WaitForMain());
}

TEST_F(Startup, FiveStagesInOrderThenTheMaximisedMainWindow) {
  Main();
  ASSERT_TRUE(WaitForMain());
  // Stops the test here on a wrong count, since the checks below index seen up to 4.
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0].text, "Загрузка текста");
  EXPECT_EQ(seen[1].text, "Создание графического окна");
  EXPECT_EQ(seen[2].text, "Установка внутренних параметров");
  EXPECT_EQ(seen[3].text, "Инициализация графики");
  EXPECT_EQ(seen[4].text, "Инициализация анимации");

  // Each text comes before its stage's work.
  EXPECT_EQ(seen[0].signature, std::string(3, '\0'));
  // The first stage's work shows up in the second record: the signature went from zeros to ZVN
  // between the two texts.
  EXPECT_EQ(seen[1].signature, "ZVN");
  EXPECT_FALSE(seen[1].formLoaded);
  EXPECT_TRUE(seen[2].formLoaded);
  EXPECT_FALSE(seen[2].formVisible);  // loaded hidden
  EXPECT_FALSE(seen[2].rendererMade);
  EXPECT_TRUE(seen[3].rendererMade);
  EXPECT_EQ(seen[3].slices, 16);
  // Even at the last text the window is hidden; it is shown only after that stage's work has
  // begun.
  EXPECT_FALSE(seen[4].formVisible);

  // With 4 calls logged when the fourth text appeared, lines[4] is the first call that followed
  // it, so this ties the call to its stage.
  EXPECT_EQ(log.lines[seen[3].viewCalls], "InitGraphics()");
  EXPECT_EQ(log.lines[seen[4].viewCalls], "SetAnimate(true)");
  EXPECT_TRUE(view.animate);

  EXPECT_EQ(mConstants::View, mConstants::MainForm->Lumen1);
  EXPECT_EQ(mConstants::View, &view);
  EXPECT_EQ(mConstants::MainForm->Renderer, mConstants::Renderer.get());
  EXPECT_EQ(view.events, mConstants::MainForm.get());
  EXPECT_TRUE(mConstants::MainForm->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(mConstants::Splash->isVisible());
  EXPECT_EQ(mConstants::Splash->lblLoad->text(), "Инициализация анимации");
  EXPECT_EQ(std::string(Scene.Signature.begin(), Scene.Signature.end()), "ZVN");
  EXPECT_EQ(mConstants::Renderer->OrthoExtents, (std::array<double, 4>{-5, 5, 5, -5}));
  // The splash fires once only: its timer is not started again.
  QCoreApplication::processEvents();
  EXPECT_FALSE(mConstants::Splash->Timer1->isActive());
  EXPECT_EQ(seen.size(), 5u);
}

// Only builds a path and creates nothing. The tag separates the tests and the process id separates
// parallel runs: "ok" in process 1234 gives orvel_startup_ok_1234.3dx.
fs::path TempScene(const char* tag) {
  return fs::temp_directory_path() /
         (std::string("orvel_startup_") + tag + "_" + std::to_string(::getpid()) + ".3dx");
}

TEST_F(Startup, SceneNamedOnTheCommandLineIsOpened) {
  SceneRecord file{};
  // Differs from the ZVN that start-up sets, so the comparison below can't pass on the default
  // scene.
  file.Signature = {'A', 'B', 'C'};
  file.SphereTable.Radius[0] = 2.5f;
  file.SphereTable.Red[0] = 1.0f;
  file.TextTable.Height[0] = 1.0f;
  file.TextTable.Text[0] = "Привет";
  const fs::path path = TempScene("ok");
  ASSERT_TRUE(static_cast<bool>(WriteSceneFile(path, file)));

  Main({QString::fromStdString(path.string())});
  ASSERT_TRUE(WaitForMain());
  EXPECT_EQ(Scene, file);
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_EQ(CurrentKind, 0);
  // Save goes into the same file through the form's session.
  Scene.SphereTable.Radius[0] = 3.0f;
  EXPECT_TRUE(static_cast<bool>(mConstants::MainForm->SceneFiles.SaveToOpened(Scene)));
  // Read back from disk, so the check doesn't rely on the scene in memory. 3.0 is exact in a
  // float, so plain equality holds.
  auto back = ReadSceneFile(path);
  ASSERT_TRUE(static_cast<bool>(back));
  EXPECT_EQ(back.value().SphereTable.Radius[0], 3.0f);
  mConstants::Shutdown();
  fs::remove(path);
}

TEST_F(Startup, UnreadableSceneOnTheCommandLineIsShownOverTheWindow) {
  const fs::path path = TempScene("missing");
  // Clears any leftover of that name; removing a file that isn't there is not an error.
  fs::remove(path);
  bool windowVisible = false;
  // Visibility is sampled while the box is being requested, as checking after start-up would not
  // show which came first. It stays false if no box comes or the box has no owner.
  platform.onBox = [&](const MessageRequest& r) {
    windowVisible = r.owner && r.owner->isVisible();
  };
  ::testing::internal::CaptureStderr();
  Main({QString::fromStdString(path.string())});
  ASSERT_TRUE(WaitForMain());
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(SceneFileOpen, kFalse);
  // The failed open leaves the scene that start-up prepared in place.
  EXPECT_EQ(std::string(Scene.Signature.begin(), Scene.Signature.end()), "ZVN");
  EXPECT_TRUE(mConstants::MainForm->isVisible());
  ASSERT_EQ(platform.boxes.size(), 1u);
  EXPECT_EQ(platform.boxes[0].icon, BoxIcon::Critical);
  EXPECT_EQ(platform.boxes[0].text.toStdString(),
            "Не удалось открыть «" + path.string() + "»: нет такого файла или папки");
  EXPECT_TRUE(windowVisible);
  // Searches within the captured text, so other output on stderr doesn't matter. The reason is
  // taken from the system's own ENOENT message, unlike the box's fixed Russian wording.
  EXPECT_NE(said.find(path.string() + ": " + std::generic_category().message(ENOENT)),
            std::string::npos)
      << said;
}

}  // namespace
}  // namespace orvel
