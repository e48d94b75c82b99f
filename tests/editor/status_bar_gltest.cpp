// The status bar over a running view on a real display: the view reaches under the bar,
// and the bar's panels stay in the window colour over a black background with its grid,
// so their black texts stay readable. The screen's pixels are written out on failure.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <memory>

#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;

TEST(StatusBar, OpaqueInTheWindowColourOverABlackView) {
  ResetSharedState();
  frmMain form;
  CXXX renderer(*form.Lumen1, form.Panel());
  form.Renderer = &renderer;
  int frames = 0;
  QObject::connect(&form, &frmMain::frameDrawn, [&frames] { ++frames; });
  form.resize(900, 700);
  form.Lumen1->InitGraphics();
  form.show();
  form.raise();  // the screen's pixels are read: nothing may lie over the window
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Lumen1->SetAnimate(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= 3; }, 10000)) << "no frames";
  form.Lumen1->SetBackColor(0);  // black, the grid on top
  const int after = frames;
  ASSERT_TRUE(QTest::qWaitFor([&] { return frames >= after + 3; }, 10000));
  QApplication::processEvents();

  // The part of the bar that lies over the view.
  const QRect view(form.Lumen1Widget->mapTo(&form, QPoint(0, 0)), form.Lumen1Widget->size());
  const QRect bar(form.SBar->mapTo(&form, QPoint(0, 0)), form.SBar->size());
  const QRect over = view.intersected(bar);
  ASSERT_GT(over.height(), 4) << "the view no longer runs under the status bar";

  const QImage shot =
      form.screen()->grabWindow(form.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  const QColor window = form.SBar->palette().color(QPalette::Window);
  // Black around the bar's texts is the view showing through.
  int black = 0, total = 0;
  for (int y = over.top(); y <= over.bottom(); ++y)
    for (int x = over.left(); x <= over.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      ++total;
      if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++black;
    }
  // Above the bar the view is black: the bar is tested over a black background.
  const QColor aboveBar = shot.pixelColor(view.left() + 5, bar.top() - 8);
  EXPECT_LT(aboveBar.lightness(), 40) << "the view is not black above the bar";
  const QColor panel = shot.pixelColor(over.right() - 3, over.center().y());
  EXPECT_EQ(panel.rgb(), window.rgb());
  // Texts are a few dark pixels at most; a see-through bar is black almost everywhere.
  EXPECT_LT(black * 10, total) << black << " of " << total << " pixels are black";
  if (HasFailure()) {
    ADD_FAILURE() << "screen written to " << orvel::testing::DumpImage(shot);
  }
  form.Renderer = nullptr;
}

}  // namespace
}  // namespace orvel
