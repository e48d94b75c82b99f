// The editor on a real display: it starts into its maximised window on the GL view,
// draws a scene named on the command line, switches views with the F-keys and ends on
// Esc in the view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "editor/mConstants.h"
#include "render/LumenWidget.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/editor/ScriptedPlatform.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

// Pixels of the view that are clearly red (the scene's sphere).
int RedPixels(const RgbImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      const uint8_t* p = img.At(x, y);
      if (p[0] > 120 && p[1] < 60 && p[2] < 60) ++n;
    }
  return n;
}

RgbImage Frame(Lumen& view) {
  Result<RgbImage> frame = view.ReadFrame();
  EXPECT_TRUE(frame) << frame.error();
  return frame ? std::move(frame).value() : RgbImage{};
}

TEST(EditorWindow, StartsDrawsSwitchesViewsAndEndsOnEsc) {
  ResetSharedState();
  SceneRecord file{};
  file.SphereTable.Radius[0] = 2.0f;
  file.SphereTable.Red[0] = 1.0f;
  file.SphereTable.Green[0] = 0.0f;
  file.SphereTable.Blue[0] = 0.0f;
  file.SphereTable.ScaleX[0] = file.SphereTable.ScaleY[0] = file.SphereTable.ScaleZ[0] = 1.0f;
  const fs::path path =
      fs::temp_directory_path() / ("orvel_gl_" + std::to_string(::getpid()) + ".3dx");
  ASSERT_TRUE(static_cast<bool>(WriteSceneFile(path, file)));

  testing::ScriptedPlatform platform;  // the real GL view; the program's end recorded
  mConstants::Main({QString::fromStdString(path.string())}, platform);
  ASSERT_TRUE(QTest::qWaitFor(
      [] { return mConstants::MainForm && mConstants::MainForm->isVisible(); }, 10000));
  frmMain& form = *mConstants::MainForm;
  const int& ended = platform.quits;
  int frames = 0;
  QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
  ASSERT_TRUE(QTest::qWaitFor([&frames] { return frames >= 3; }, 10000)) << "no frames";
  EXPECT_EQ(SceneFileOpen, kTrue);
  EXPECT_TRUE(form.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(form.geometry().size(), QGuiApplication::primaryScreen()->availableGeometry().size());
  EXPECT_TRUE(form.Label1->text().startsWith("FPS:"));

  QWidget* widget = form.Lumen1Widget;
  const RgbImage first = Frame(*form.Lumen1);
  EXPECT_GE(RedPixels(first), 500) << orvel::testing::DumpImage(first, "start");

  form.activateWindow();
  QApplication::setActiveWindow(&form);
  // Without a window manager activation may not be reported; the keys go to the
  // focused view either way.
  (void)QTest::qWaitForWindowActive(&form, 2000);
  widget->setFocus();
  struct KeyCase {
    Qt::Key key;
    int32_t view;
    const char* status;
  } keys[] = {{Qt::Key_F5, 2, "Вид: С верху"},     {Qt::Key_F6, 7, "Вид: С права"},
              {Qt::Key_F7, 3, "Вид: С переди"},    {Qt::Key_F8, 5, "Вид: С лева"},
              {Qt::Key_F9, 6, "Вид: С зади"},      {Qt::Key_F11, 4, "Вид: С низу"},
              {Qt::Key_F12, 0, "Вид: Перспектива"}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.status);
    QTest::keyClick(widget, k.key);
    EXPECT_EQ(CurrentView, k.view);
    EXPECT_EQ(form.StatusPanelText(1), QString::fromUtf8(k.status));
    const int before = frames;
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames > before + 1; }, 5000));
  }
  // The front view still shows the sphere.
  QTest::keyClick(widget, Qt::Key_F7);
  const int beforeFront = frames;
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames > beforeFront + 1; }, 5000));
  const RgbImage front = Frame(*form.Lumen1);
  EXPECT_GE(RedPixels(front), 500) << orvel::testing::DumpImage(front, "front");

  // F2 hides the tool panel and widens the view.
  const int narrow = widget->width();
  QTest::keyClick(widget, Qt::Key_F2);
  EXPECT_TRUE(form.Pic1->isHidden());
  EXPECT_GT(widget->width(), narrow);
  QTest::keyClick(widget, Qt::Key_F2);
  EXPECT_FALSE(form.Pic1->isHidden());

  // Arrows do nothing; Esc in the view ends the program.
  QTest::keyClick(widget, Qt::Key_Left);
  QTest::keyClick(widget, Qt::Key_Up);
  EXPECT_EQ(ended, 0);
  QTest::keyClick(widget, Qt::Key_Escape);
  EXPECT_EQ(ended, 1);

  mConstants::Shutdown();
  fs::remove(path);
}

}  // namespace
}  // namespace orvel
