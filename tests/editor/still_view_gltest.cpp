// The editor's view with a still picture on a real display: frames that change nothing
// are neither drawn nor swapped, and a change made through the window (a bar moved, an
// object's colour, the window resized) is on the screen from the first frame after it,
// the same picture as a frame drawn afresh. The screen is written out on failure.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <vector>

#include "editor/Toolbar.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/LumenWidget.h"
#include "scene/SharedState.h"
#include "tests/editor/ShownEditor.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

struct StillView : ::testing::Test, testing::ShownEditor {
  std::vector<int64_t> shownAtDraw;  // the view's FramesShown as each frame was drawn
  LumenWidget* view = nullptr;

  void SetUp() override {
    ResetSharedState();
    MakeEditor();
    view = qobject_cast<LumenWidget*>(form->Lumen1Widget);
    ASSERT_NE(view, nullptr);
    QObject::connect(form.get(), &frmMain::frameDrawn,
                     [this] { shownAtDraw.push_back(view->FramesShown()); });
    ASSERT_TRUE(ShowEditor(900, 700));
    form->raise();  // the screen's pixels are read: nothing may lie over the window
    form->Lumen1->SetAnimate(true);
    // A sphere, made and selected as the toolbar makes it.
    QAction* sphere = FindButton(*form->Toolbar1, QStringLiteral("sphere"));
    ASSERT_NE(sphere, nullptr);
    sphere->trigger();
    ASSERT_TRUE(Settled());
  }
  void TearDown() override {
    DestroyEditor();
    ResetSharedState();
  }
  int Frames() const { return int(shownAtDraw.size()); }
  bool WaitFrames(int n) {
    const int target = Frames() + n;
    return QTest::qWaitFor([&] { return Frames() >= target; }, 10000);
  }
  // Frames go by and the last few of them put nothing on the screen.
  bool Settled() {
    for (int tries = 0; tries < 20; ++tries) {
      if (!WaitFrames(3)) return false;
      const int64_t shown = view->FramesShown();
      if (!WaitFrames(3)) return false;
      if (view->FramesShown() == shown) return true;
    }
    return false;
  }
  // The middle of the view as the screen shows it, clear of the boxes laid over the view.
  QRect Middle() const {
    const QSize s = form->Lumen1Widget->size();
    return QRect(s.width() / 5, s.height() / 5, s.width() * 3 / 5, s.height() * 3 / 5);
  }
  QImage Screen() {
    const QRect shown(form->Lumen1Widget->mapTo(form.get(), QPoint(0, 0)),
                      form->Lumen1Widget->size());
    return form->screen()
        ->grabWindow(form->winId())
        .toImage()
        .copy(shown)
        .copy(Middle())
        .convertToFormat(QImage::Format_RGB32);
  }
  // The same part of a frame drawn now.
  QImage Fresh() {
    Result<RgbImage> f = form->Lumen1->ReadFrame();
    EXPECT_TRUE(f) << f.error();
    if (!f) return {};
    const RgbImage& img = f.value();
    QImage q(img.rgb.data(), img.width, img.height, img.width * 3, QImage::Format_RGB888);
    return q.copy(Middle()).convertToFormat(QImage::Format_RGB32);
  }
  static int Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return a.width() * a.height() + 1;
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
  }
};

TEST_F(StillView, FramesThatChangeNothingAreNotDrawn) {
  const int64_t shown = view->FramesShown();
  ASSERT_TRUE(WaitFrames(10));
  EXPECT_EQ(view->FramesShown(), shown);
  const QImage screen = Screen();
  EXPECT_EQ(Differing(screen, Fresh()), 0) << testing::DumpImage(screen, "_still");
}

TEST_F(StillView, AChangeIsOnTheScreenFromTheFirstFrameAfterIt) {
  struct Change {
    const char* name;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"bar", [this] { form->VScroll1->setValue(form->VScroll1->value() + 20); }},
      {"colour", [] { Scene.SphereTable.Green[CurrentSlot] = 0.8f; }},
      {"window size", [this] { form->resize(860, 640); }},
  };
  for (const Change& c : changes) {
    const QImage before = Screen();
    const int at = Frames();
    c.apply();
    ASSERT_TRUE(WaitFrames(2)) << c.name;
    EXPECT_EQ(shownAtDraw[at + 1], shownAtDraw[at] + 1)
        << c.name << ": the first frame after the change was not put on the screen";
    QApplication::processEvents();
    const QImage after = Screen();
    EXPECT_GT(Differing(before, after), 50) << c.name << ": nothing changed on the screen";
    const QImage fresh = Fresh();
    EXPECT_EQ(Differing(after, fresh), 0)
        << c.name << ": " << testing::DumpImage(after, std::string("_") + c.name) << " "
        << testing::DumpImage(fresh, std::string("_") + c.name + "_fresh");
    ASSERT_TRUE(Settled()) << c.name;
  }
}

}  // namespace
}  // namespace orvel
