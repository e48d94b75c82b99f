// The on-screen view with unchanged frames skipped, on a real display: a frame equal to
// the one on screen sends nothing to GL and swaps nothing, while every change (of what
// Draw draws, a key, the background, the size, an expose after another window covered
// the view) is on the screen from the first frame after it.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include "render/FrameList.h"
#include "render/GLApi.h"
#include "render/LumenWidget.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

constexpr int W = 200, H = 150;

// The GL of replayed frames: counts every call and passes it on to the system GL.
struct CountingGL final : GLApi {
  int calls = 0;
  GLApi& gl = DirectGL();
  void ClearColor(float r, float g, float b, float a) override {
    ++calls, gl.ClearColor(r, g, b, a);
  }
  void Enable(unsigned cap) override { ++calls, gl.Enable(cap); }
  void ShadeModel(unsigned mode) override { ++calls, gl.ShadeModel(mode); }
  void Materialfv(unsigned f, unsigned p, const std::array<float, 4>& v) override {
    ++calls, gl.Materialfv(f, p, v);
  }
  void Materialf(unsigned f, unsigned p, float v) override { ++calls, gl.Materialf(f, p, v); }
  void PushMatrix() override { ++calls, gl.PushMatrix(); }
  void PopMatrix() override { ++calls, gl.PopMatrix(); }
  void Color3d(double r, double g, double b) override { ++calls, gl.Color3d(r, g, b); }
  void Color3f(float r, float g, float b) override { ++calls, gl.Color3f(r, g, b); }
  void Rotatef(float a, float x, float y, float z) override { ++calls, gl.Rotatef(a, x, y, z); }
  void Scalef(float x, float y, float z) override { ++calls, gl.Scalef(x, y, z); }
  void Translated(double x, double y, double z) override { ++calls, gl.Translated(x, y, z); }
  void DrawVertices(unsigned m, const float* xyz, int32_t n) override {
    ++calls, gl.DrawVertices(m, xyz, n);
  }
  void ColorMask(bool on) override { ++calls, gl.ColorMask(on); }
  void BeginOutline(float r, float g, float b) override { ++calls, gl.BeginOutline(r, g, b); }
  void EndOutline() override { ++calls, gl.EndOutline(); }
  void DrawModelGroups(const ModelGroups& g, uint64_t generation) override {
    ++calls, gl.DrawModelGroups(g, generation);
  }
};

struct Events : LumenEvents {
  std::function<void()> draw, key;
  std::vector<int64_t> shownAtDraw;  // the view's FramesShown as each Draw began
  LumenWidget* view = nullptr;
  void InitGL() override { view->FrameCanvas().Enable(GL_DEPTH_TEST); }
  void Draw() override {
    shownAtDraw.push_back(view->FramesShown());
    if (draw) draw();
  }
  void KeyDown(int16_t& code, int16_t) override {
    if (key) key();
    code = 0;
  }
};

class FrameSkip : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<LumenWidget>();
    view->SetSkipUnchangedFrames(true);
    view->SetFrameGL(counting);
    view->resize(W, H);
    events.view = view.get();
    events.draw = [this] {
      view->FrameCanvas().Color3f(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f);
      view->FrameCanvas().Rotatef(30, 1, 1, 0);
      view->FrameCanvas().SolidCube(2);
    };
    view->SetEvents(&events);
    view->SetBackColor(0x000000);
    view->InitGraphics();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    view->Camera().SetEye(0, 0, 5);
    view->Camera().NearPlane(0.1);
    view->SetAnimate(true);
    ASSERT_TRUE(Settled());
  }
  void TearDown() override {
    view->SetAnimate(false);
    view->SetEvents(nullptr);
    view.reset();
  }

  int Draws() const { return int(events.shownAtDraw.size()); }
  bool WaitForDraws(int n) {
    const int target = Draws() + n;
    return QTest::qWaitFor([&] { return Draws() >= target; }, 10000);
  }
  // Some frames go by, and the last few of them present nothing.
  bool Settled() {
    for (int tries = 0; tries < 20; ++tries) {
      if (!WaitForDraws(3)) return false;
      const int64_t shown = view->FramesShown();
      if (!WaitForDraws(3)) return false;
      if (view->FramesShown() == shown) return true;
    }
    return false;
  }
  // The view's pixels as the X server holds them.
  QImage Screen() {
    QWindow* w = view->Surface();
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }
  static testing::Rgb At(const QImage& img, int x, int y) {
    const QRgb p = img.pixel(x, y);
    return {qRed(p), qGreen(p), qBlue(p)};
  }

 public:
  testing::Rgb colour{255, 0, 0};
  CountingGL counting;
  Events events;
  std::unique_ptr<LumenWidget> view;
};

TEST_F(FrameSkip, AnUnchangedFrameSendsNoGLCallAndSwapsNothing) {
  const int calls = counting.calls;
  const int64_t shown = view->FramesShown(), skipped = view->FramesSkipped();
  const int draws = Draws();
  ASSERT_TRUE(WaitForDraws(10));
  EXPECT_EQ(counting.calls, calls);
  EXPECT_EQ(view->FramesShown(), shown);
  EXPECT_GE(view->FramesSkipped() - skipped, Draws() - draws - 1);
  // The screen still shows the frame.
  const QImage img = Screen();
  EXPECT_TRUE(testing::Near(At(img, img.width() / 2, img.height() / 2), colour, 40))
      << testing::DumpImage(img, "_unchanged");
}

TEST_F(FrameSkip, TheViewDrawsEveryFrameWhenSkippingIsOff) {
  view->SetSkipUnchangedFrames(false);
  const int64_t shown = view->FramesShown();
  ASSERT_TRUE(WaitForDraws(5));
  EXPECT_GE(view->FramesShown() - shown, 4);
}

struct Change {
  const char* name;
  std::function<void(FrameSkip&)> apply;
  // Where to look on the screen afterwards (0..1 of its size) and what must be there.
  double x, y;
  testing::Rgb expected;
};

// Draws the given changes one after another and checks each one on the screen.
class FrameSkipChange : public FrameSkip {
 public:
  void Check(const Change& c) {
    const int before = Draws();
    const int calls = counting.calls;
    c.apply(*this);
    ASSERT_TRUE(WaitForDraws(2)) << c.name;
    // The first Draw after the change was presented: the next Draw found one more frame
    // shown.
    ASSERT_GT(int(events.shownAtDraw.size()), before + 1);
    EXPECT_EQ(events.shownAtDraw[before + 1], events.shownAtDraw[before] + 1) << c.name;
    EXPECT_GT(counting.calls, calls) << c.name;
    QApplication::processEvents();
    const QImage img = Screen();
    const int px = std::min(img.width() - 1, int(c.x * img.width()));
    const int py = std::min(img.height() - 1, int(c.y * img.height()));
    EXPECT_TRUE(testing::Near(At(img, px, py), c.expected, 40))
        << c.name << ": " << testing::ToString(At(img, px, py)) << " "
        << testing::DumpImage(img, std::string("_") + c.name);
    EXPECT_TRUE(Settled()) << c.name;
  }
};

TEST_F(FrameSkipChange, EachChangeIsOnTheScreenFromTheFirstFrameAfterIt) {
  const Change changes[] = {
      {"colour",
       [](FrameSkip& f) {
         f.colour = {0, 255, 0};
       },
       0.5,
       0.5,
       {0, 255, 0}},
      {"key",
       [](FrameSkip& f) {
         f.events.key = [&f] { f.colour = {0, 0, 255}; };
         f.view->setFocus();
         QTest::keyClick(f.view.get(), Qt::Key_A);
       },
       0.5,
       0.5,
       {0, 0, 255}},
      {"background",
       [](FrameSkip& f) { f.view->SetBackColor(0x00FFFF); },
       0.02,
       0.02,
       {255, 255, 0}},
      {"camera", [](FrameSkip& f) { f.view->Camera().SetEye(3, 0, 5); }, 0.5, 0.02, {255, 255, 0}},
      {"resize", [](FrameSkip& f) { f.view->resize(W + 60, H + 40); }, 0.98, 0.98, {255, 255, 0}},
  };
  for (const Change& c : changes) {
    Check(c);
    if (HasFatalFailure()) return;
  }
}

TEST_F(FrameSkipChange, AnExposeAfterAnotherWindowCoveredTheViewDrawsTheFrameAgain) {
  // A window in another colour over the view, then gone.
  QWidget cover;
  cover.setAutoFillBackground(true);
  QPalette pal = cover.palette();
  pal.setColor(QPalette::Window, QColor(255, 0, 255));
  cover.setPalette(pal);
  const QPoint at = view->mapToGlobal(QPoint(0, 0));
  cover.setGeometry(at.x(), at.y(), W, H);
  cover.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&cover));
  cover.raise();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const QImage img = Screen();
        return testing::Near(At(img, W / 2, H / 2), testing::Rgb{255, 0, 255}, 10);
      },
      5000))
      << "the cover never showed over the view";
  const int64_t shown = view->FramesShown();
  cover.hide();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->FramesShown() > shown; }, 5000))
      << "no frame was drawn after the expose";
  QApplication::processEvents();
  const QImage img = Screen();
  EXPECT_TRUE(testing::Near(At(img, W / 2, H / 2), colour, 40))
      << testing::DumpImage(img, "_exposed");
  EXPECT_TRUE(testing::Near(At(img, 3, 3), testing::Rgb{0, 0, 0}, 10))
      << testing::DumpImage(img, "_exposed");
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
