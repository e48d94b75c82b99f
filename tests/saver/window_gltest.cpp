// The full-screen window in this process: load, layout, the drawn scene, Esc.
#include <gtest/gtest.h>

#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <filesystem>

#include "forms/FormUnits.h"
#include "render/LumenWidget.h"
#include "saver/CXXX.h"
#include "saver/CursorCounter.h"
#include "saver/frmMain.h"
#include "saver/mConstants.h"
#include "scene/SceneFile.h"
#include "scene/SharedState.h"
#include "tests/fakes/TestFolder.h"

namespace fs = std::filesystem;
using namespace orvel;
namespace mc = orvel::saver::mConstants;

namespace {

// Pixels of a clearly red object: lit red, never the grey background or white text.
int RedPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      // All three limits must hold. A grey of 0.3 is about 77 in each channel and fails them all,
      // and white fails on green and blue.
      if (c.red() > 120 && c.green() < 70 && c.blue() < 70) ++n;
    }
  return n;
}

// Gives each test its own folder with a scene of one red sphere of radius 2, and clean shared
// state. A failed write in SetUp keeps the test body from running, while TearDown still clears up.
class SaverWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    mc::ResetGlobals();
    dir = orvel::fakes::FreshTestFolder("saver_window_");
    SceneRecord s;
    s.SphereTable.Radius[0] = 2;
    s.SphereTable.Red[0] = 1;
    s.SphereTable.ScaleX[0] = s.SphereTable.ScaleY[0] = s.SphereTable.ScaleZ[0] = 1;
    ASSERT_TRUE(WriteSceneFile(dir / "basa.dll", s));  // lower case, as the export writes it
  }
  void TearDown() override {
    ResetSharedState();
    mc::ResetGlobals();
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(SaverWindow, LoadHidesTheCursorAndReadsTheScene) {
  // The count is compared with its value before the form, not with a fixed number, because the
  // counter belongs to the process and not to the form.
  const int before = saver::AppCursor().Count();
  saver::frmMain f(dir);
  EXPECT_EQ(saver::AppCursor().Count(), -1);
  ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
  EXPECT_EQ(f.SavedCursorCount, before);
  EXPECT_EQ(Scene.SphereTable.Radius[0], 2.0f);

  bool ended = false;
  // Replaces the real ending, so Esc only sets a flag and the test process goes on.
  f.EndProgram = [&] { ended = true; };
  QTest::keyClick(f.Lumen1, Qt::Key_A);
  EXPECT_FALSE(ended);
  QTest::keyClick(f.Lumen1, Qt::Key_Escape);  // the form sees it before the view
  EXPECT_TRUE(ended);
  // The cursor is back as soon as Esc is handled, while the form still exists.
  EXPECT_EQ(saver::AppCursor().Count(), before);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(SaverWindow, MissingSceneLeavesTheSceneEmpty) {
  fs::remove(dir / "basa.dll");
  saver::frmMain f(dir);
  EXPECT_EQ(Scene, SceneRecord{});
  f.EndProgram = [] {};
  // Esc also restores the cursor, so the next test does not start with a hidden one.
  QTest::keyClick(&f, Qt::Key_Escape);
}

TEST_F(SaverWindow, CoversTheScreenWithASquareViewAndDrawsTheScene) {
  saver::frmMain f(dir);
  bool ended = false;
  f.EndProgram = [&] { ended = true; };
  saver::CXXX renderer(f.View());
  f.SetRenderer(&renderer);
  f.View().InitGraphics();
  f.show();
  f.View().SetAnimate(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  // The window starts 100 twips left of and above the screen and is 170 larger each way, so it
  // also reaches 70 twips past the right and bottom edges.
  const QRect expected = TwipRect(-100, -100, PixelsToTwips(screen.width()) + 170,
                                  PixelsToTwips(screen.height()) + 170);
  EXPECT_EQ(f.geometry(), expected);
  // The view's height is the window's width, so on a wide screen its lower part lies outside the
  // window.
  EXPECT_EQ(f.Lumen1->geometry(), QRect(0, 0, f.width(), f.width()));

  // Frames keep coming and the spin advances once per frame.
  mc::SpinZ = 1;
  // At speed 1 each frame adds 1, so an angle of 3 means that at least three frames were drawn.
  mc::SpinSpeed = 1;
  EXPECT_TRUE(QTest::qWaitFor([] { return mc::SpinAngle >= 3; }, 20000)) << mc::SpinAngle;

  const Result<RgbImage> read = f.Lumen1->ReadFrame();
  ASSERT_TRUE(read) << read.error();
  const RgbImage& pixels = read.value();
  // QImage only refers to the pixel buffer here, so copy() gives the frame its own memory. The row
  // length is passed because the rows are packed, while QImage would otherwise expect them padded
  // to four bytes.
  const QImage frame = QImage(pixels.rgb.data(), pixels.width, pixels.height, pixels.width * 3,
                              QImage::Format_RGB888)
                           .copy();
  EXPECT_GT(RedPixels(frame), 100);
  if (HasFailure())
    frame.save(QString::fromStdString((dir.parent_path() / "saver_window_fail.png").string()));

  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_TRUE(ended);
  // The renderer is declared after the form and so is destroyed first; with the animation stopped,
  // no further frame is asked of it.
  f.View().SetAnimate(false);
}

}  // namespace
