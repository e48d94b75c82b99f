// The on-screen view under a real X display: events, paced frames, Redraw read-back,
// pixels, input forwarding and fonts shared between two views.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>
#include <set>

#include "render/LumenWidget.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

using testing::CountNear;
using testing::DumpImage;
using testing::Near;
using testing::Packed;
using testing::PixelAt;
using testing::Rgb;
using testing::ToString;

// Shows real view widgets and checks what they report to their owner and what they paint. Events
// stands in for the owner: it records the calls it gets and runs a test's own drawing code inside
// Draw. The Widget fixture connects it to a view, waits until the window is exposed and offers
// Snapshot, which redraws and reads the pixels back while the view's context is current. Input is
// sent both to the widget and to the native window beneath it. The later tests build their own
// views, to check key forwarding, teardown and device context numbers.
constexpr int W = 160, H = 120;

// Records what the view reports. The hooks initGL and draw let a test add GL code that runs inside
// the view's own callbacks, and an empty hook is skipped.
struct Events : LumenEvents {
  std::function<void()> initGL, draw;
  std::vector<std::string> seen;
  int draws = 0;
  std::vector<std::pair<int16_t, int16_t>> keys;
  std::set<int16_t> take;  // codes the owner takes (sets to 0)
  std::vector<std::tuple<int16_t, int16_t, float, float>> moves;
  void Init() override { seen.push_back("Init"); }
  void InitGL() override {
    seen.push_back("InitGL");
    if (initGL) initGL();
  }
  void Draw() override {
    // Draws in a row are noted once, so seen shows the order of the phases however many frames
    // come, while draws counts every frame.
    if (seen.empty() || seen.back() != "Draw") seen.push_back("Draw");
    ++draws;
    if (draw) draw();
  }
  void KeyDown(int16_t& code, int16_t shift) override {
    // Recorded before the code can be set to 0, so keys also holds the keys the owner takes.
    keys.emplace_back(code, shift);
    // The code is passed by reference: 0 tells the view that the key has been used and must not go
    // on to the widgets around it.
    if (take.count(code)) code = 0;
  }
  void MouseMove(int16_t b, int16_t s, float x, float y) override {
    moves.emplace_back(b, s, x, y);
  }
};

class Widget : public ::testing::Test {
 protected:
  void SetUp() override {
    view = std::make_unique<LumenWidget>();
    view->resize(W, H);
    // The owner is set before InitGraphics so that it receives the Init call, which a test expects
    // as the first event.
    view->SetEvents(&events);
    view->InitGraphics();
    view->show();
    // A fatal failure in SetUp keeps the test body from running, so no test reads pixels from a
    // window that never appeared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // From 5 units in front of the origin, small shapes near the origin fall inside the picture.
    view->Camera().SetEye(0, 0, 5);
    view->Camera().NearPlane(0.1);
  }
  // Redraws and reads the pixels straight from GL, as a snapshot command does.
  RgbImage Snapshot(LumenWidget& v) {
    // Redraw must leave the view's context current, as the GL calls below act on whichever context
    // is current.
    v.Redraw();
    GLint vp[4] = {0, 0, 0, 0};
    // The size is taken from the viewport, not from W and H, because a scaled display has more
    // pixels: at a ratio of 2 the view is 320x240.
    glGetIntegerv(GL_VIEWPORT, vp);
    return ReadFramebufferRGB(vp[2], vp[3]);
  }
  // Where the red pixels lie across the view, 0..1 from the left (-1: none).
  double RedCentreX() {
    auto img = Snapshot(*view);
    double sx = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (Near(PixelAt(img, x, y), Rgb{255, 0, 0}, 40)) sx += x, ++n;
    // The mean column is divided by the width, so the result does not depend on display scaling: a
    // mean of 110 in 160 columns gives about 0.69.
    return n ? sx / n / img.width : -1;
  }
  // Declared before the view, and so destroyed after it: the view never outlives the owner it
  // reports to.
  Events events;
  std::unique_ptr<LumenWidget> view;
};

TEST_F(Widget, InitAndInitGLComeOnceBeforeTheFirstDraw) {
  view->Redraw();
  view->Redraw();
  // Fatal, because the checks below index the first three entries.
  ASSERT_GE(events.seen.size(), 3u);
  EXPECT_EQ(events.seen[0], "Init");
  EXPECT_EQ(events.seen[1], "InitGL");
  EXPECT_EQ(events.seen[2], "Draw");
  EXPECT_EQ(std::count(events.seen.begin(), events.seen.end(), "InitGL"), 1);
  // The view reports its size in device pixels, while resize works in logical ones.
  EXPECT_EQ(view->ViewWidth(), int(W * view->devicePixelRatioF()));
  EXPECT_EQ(view->ViewHeight(), int(H * view->devicePixelRatioF()));
}

TEST_F(Widget, RedrawThenReadPixelsSeesTheFrame) {
  // The colour changes with each pass, so a frame left over from the pass before would not match.
  for (int32_t rgb : {0x0000FF, 0x00FF00, 0x808080}) {
    view->SetBackColor(rgb);
    auto img = Snapshot(*view);
    ASSERT_GT(img.width, 0);
    EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), Packed(rgb), 1))
        << rgb << " " << DumpImage(img);
  }
}

TEST_F(Widget, SolidSphereInItsColourAtTheCentreBackgroundAtCorners) {
  view->SetBackColor(0x000000);
  events.draw = [this] {
    glEnable(GL_DEPTH_TEST);
    glColor3f(0, 0, 1);
    view->FrameCanvas().SolidSphere(1, 16, 16);
  };
  auto img = Snapshot(*view);
  EXPECT_TRUE(Near(PixelAt(img, img.width / 2, img.height / 2), Rgb{0, 0, 255}, 2))
      << DumpImage(img);
  EXPECT_TRUE(Near(PixelAt(img, 1, 1), Rgb{0, 0, 0}, 1)) << DumpImage(img);
  // Corners diagonally opposite each other show that the sphere does not fill the view.
  EXPECT_TRUE(Near(PixelAt(img, img.width - 2, img.height - 2), Rgb{0, 0, 0}, 1));
}

TEST_F(Widget, AnimateDeliversFramesPacedToTheDisplayAndStops) {
  view->SetAnimate(true);
  EXPECT_TRUE(view->Animate());
  // Counting starts afresh, so draws made before the animation do not raise the measured rate.
  events.draws = 0;
  QElapsedTimer t;
  t.start();
  ASSERT_TRUE(QTest::qWaitFor([this] { return events.draws >= 20; }, 10000)) << events.draws;
  const int frames = events.draws;
  const double perSecond = frames * 1000.0 / t.elapsed();
  // Paced, not spun: no faster than the frame interval allows.
  EXPECT_LE(perSecond, 1000.0 / view->FrameInterval() * 1.3) << frames << " frames";
  view->SetAnimate(false);
  QCoreApplication::processEvents();  // a repaint already asked for may still come
  const int after = events.draws;
  // No further frame comes, however long one waits for it.
  EXPECT_FALSE(QTest::qWaitFor([&] { return events.draws > after; }, 300)) << events.draws;
}

TEST_F(Widget, CyrillicTextShowsInItsColour) {
  int32_t font = 0, colour = 192, flags = 0;
  float depth = 0.3f;
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  view->SetBackColor(0xFFFFFF);
  // The font variable is captured by reference, so each frame uses the value it holds at that
  // moment.
  events.draw = [&] { view->FrameCanvas().DrawText3D(font, "Привет", -2, -0.5f, 0, 1, 0x00FF00); };
  auto img = Snapshot(*view);
  EXPECT_GT(font, 0);
  // More than 100 pixels must be within 10 of pure green, which the white background cannot
  // supply.
  EXPECT_GT(CountNear(img, Rgb{0, 255, 0}, 0, 0, img.width, img.height, 10), 100) << DumpImage(img);
}

TEST_F(Widget, AFontMadeWithOneViewsDeviceContextDrawsInASecondView) {
  int32_t font = 0, colour = 192, flags = 0;
  float depth = 0.3f;
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  events.draw = [&] { view->FrameCanvas().DrawText3D(font, "Ok", -1, -0.5f, 0, 1.5, 0x00FF00); };
  view->Redraw();  // the glyphs are made in the first view's context
  ASSERT_GT(font, 0);

  LumenWidget second;
  Events e2;
  second.resize(W, H);
  second.SetEvents(&e2);
  second.InitGraphics();
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  e2.draw = [&] {
    // The second view is set up inside its own draw hook, with a slight tilt, and uses the font
    // number obtained through the first view.
    second.SetBackColor(0xFFFFFF);
    glRotatef(10, 1, 0, 1);
    second.FrameCanvas().DrawText3D(font, "Ok", -1, -0.5f, 0, 1.5, 0x00FF00);
  };
  second.Camera().SetEye(0, 0, 5);
  second.Redraw();
  auto img = Snapshot(second);
  // The two views have different device contexts, so the text below proves that the font is not
  // tied to the one it was made with.
  EXPECT_NE(second.DeviceContext(), view->DeviceContext());
  EXPECT_GT(CountNear(img, Rgb{0, 255, 0}, 0, 0, img.width, img.height, 60), 50) << DumpImage(img);
}

TEST_F(Widget, KeysAndMouseMovesReachTheEvents) {
  view->setFocus();
  QTest::keyClick(view.get(), Qt::Key_Escape);
  QTest::keyClick(view.get(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(view.get(), Qt::Key_F5);
  // The Shift key itself arrives too, as code 16.
  using K = std::pair<int16_t, int16_t>;
  // The codes are virtual-key numbers, not Qt's: Escape is 27, Left 37 and F5 116. The second
  // number is 1 while Shift is held, and the press of Shift itself already carries it.
  EXPECT_EQ(events.keys, (std::vector<K>{{27, 0}, {16, 1}, {37, 1}, {116, 0}}));
  QTest::mouseMove(view.get(), QPoint(30, 40));
  // The move may arrive only once the event loop runs, so the test waits for it.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !events.moves.empty(); }));
  EXPECT_EQ(std::get<2>(events.moves.back()), 30);
  EXPECT_EQ(std::get<3>(events.moves.back()), 40);
}

TEST_F(Widget, LeftDragTurnsTheSceneOnlyWhileTheCameraToolIsActive) {
  view->SetBackColor(0);
  events.draw = [this] {
    // Apply comes before the cube is placed, so that the camera tool's turn acts on the cube's
    // position.
    view->CameraTool().Apply();
    glColor3f(1, 0, 0);
    // Off centre on purpose: a cube at the origin would turn on the spot and its red centre would
    // hardly shift.
    glTranslatef(1.5f, 0, 0);
    view->FrameCanvas().SolidCube(0.6);
  };
  auto redX = [&] { return RedCentreX(); };
  double start = redX();
  auto drag = [&] {
    QTest::mousePress(view.get(), Qt::LeftButton, {}, QPoint(20, 60));
    // A move is not caused by a button, hence NoButton, but the held buttons must include the left
    // one for this to be a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(80, 60), view->mapToGlobal(QPointF(80, 60)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &move);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(80, 60));
  };
  drag();
  // The tool is not active yet, so the drag must leave the picture as it was, within 1 percent of
  // its width.
  EXPECT_NEAR(redX(), start, 0.01);
  // The value -1 switches the tool on. From here the same drag has to turn the scene.
  int32_t on = -1;
  view->CameraTool().Active(on);
  view->CameraTool().SetSpeed(2, 3, 4);
  drag();  // 60 pixels at speed 2: 30 degrees about the up axis, taking +x away from the eye
  // At 30 degrees x goes from 1.5 to about 1.3 and the distance from 5 to 5.75, so the cube's
  // sideways slope drops from 0.30 to about 0.23 and it appears nearer the middle.
  EXPECT_LT(redX(), start - 0.04);
}

TEST_F(Widget, ADragOnTheGLWindowItselfTurnsTheScene) {
  // The mouse as the window system delivers it: to the native GL window, not the widget.
  view->SetBackColor(0);
  int32_t on = -1;
  view->CameraTool().Active(on);
  view->CameraTool().SetSpeed(2, 3, 4);
  events.draw = [this] {
    view->CameraTool().Apply();
    glColor3f(1, 0, 0);
    glTranslatef(1.5f, 0, 0);
    view->FrameCanvas().SolidCube(0.6);
  };
  const double start = RedCentreX();
  // Confirms that the cube is visible and right of centre; RedCentreX gives -1 when it finds no
  // red.
  ASSERT_GT(start, 0.5);
  QWindow* gl = view->Surface();
  ASSERT_NE(gl, nullptr);
  // Moves that came in while the window was being shown must not satisfy the checks below.
  events.moves.clear();
  QTest::mousePress(gl, Qt::LeftButton, {}, QPoint(20, 60));
  QTest::mouseMove(gl, QPoint(50, 60));
  // The two steps add up to the 60 pixels of the widget drag, so the same turn is expected.
  QTest::mouseMove(gl, QPoint(80, 60));
  QTest::mouseRelease(gl, Qt::LeftButton, {}, QPoint(80, 60));
  ASSERT_FALSE(events.moves.empty());
  EXPECT_EQ(std::get<0>(events.moves.back()), 1);  // left button held
  EXPECT_EQ(std::get<2>(events.moves.back()), 80);
  EXPECT_LT(RedCentreX(), start - 0.04);  // 30 degrees about the up axis, as a widget drag
  EXPECT_EQ(view->window()->focusWidget(), view.get());  // a click gives the view the focus
}

TEST_F(Widget, NoFramesWhileHiddenOrMinimised) {
  view->SetAnimate(true);
  // The view must be animating before it is hidden, or standing still afterwards would prove
  // nothing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return view->FramesShown() > 3; }));
  // A second animating view is the clock: it shows frames while the first one does not.
  LumenWidget clock;
  Events clockEvents;
  clock.resize(W, H);
  // Placed beside the first view so that neither window covers the other.
  clock.move(W + 20, 0);
  clock.SetEvents(&clockEvents);
  clock.InitGraphics();
  clock.show();
  clock.SetAnimate(true);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&clock));

  // Each case pairs a way of taking the view off the screen with the way to bring it back.
  struct Case {
    const char* name;
    std::function<void()> away, back;
  } cases[] = {
      {"hidden", [&] { view->hide(); }, [&] { view->show(); }},
      {"minimised", [&] { view->showMinimized(); }, [&] { view->showNormal(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.away();
    // Lets events already queued by the change be handled before the counts are taken.
    QCoreApplication::processEvents();
    const int64_t shown = view->FramesShown();
    const int draws = events.draws;
    const int64_t tick = clock.FramesShown();
    // Waiting for 20 frames of the other view, not for a fixed time, shows that frames were being
    // delivered while this one stood still.
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.FramesShown() >= tick + 20; }));
    EXPECT_EQ(view->FramesShown(), shown);
    EXPECT_EQ(events.draws, draws);
    c.back();
    // Animation was never switched off, so frames must resume without another call to SetAnimate.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view->FramesShown() > shown + 2; }));
  }
}

// A widget around the view that records the keys reaching it.
struct KeyRecorder : QWidget {
  std::vector<int> keys;
  void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

TEST(WidgetKeysPassOn, KeysTheOwnerDoesNotTakeGoOnToTheWidgetsAround) {
  KeyRecorder outer;
  outer.resize(W, H);
  // The outer widget is the Qt parent and deletes the inner view, so the test must not.
  auto* inner = new LumenWidget(&outer);
  inner->resize(W, H);
  Events events;
  events.take = {27};  // the owner takes Esc, and nothing else
  inner->SetEvents(&events);
  inner->InitGraphics();
  outer.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&outer));
  outer.activateWindow();
  QApplication::setActiveWindow(&outer);
  (void)QTest::qWaitForWindowActive(&outer, 2000);
  inner->setFocus();
  // The wait for activation may fail without harm. What the key presses need is that the view has
  // the focus, so that is what is asserted.
  ASSERT_EQ(QApplication::focusWidget(), inner);

  // Keys sent to the focused widget, and keys sent the way the window system delivers them.
  struct Target {
    const char* name;
    std::function<void(Qt::Key)> press;
  } targets[] = {
      {"focus widget", [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }},
      {"focus window", [](Qt::Key k) { QTest::keyClick(QGuiApplication::focusWindow(), k); }},
  };
  for (const Target& t : targets) {
    SCOPED_TRACE(t.name);
    if (std::string(t.name) == "focus window") ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    events.keys.clear();
    outer.keys.clear();
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Q}) t.press(k);
    using K = std::pair<int16_t, int16_t>;
    // The owner sees all three keys as virtual-key codes, while the outer widget receives only the
    // two that were not taken, as Qt key values.
    EXPECT_EQ(events.keys, (std::vector<K>{{13, 0}, {27, 0}, {81, 0}}));
    EXPECT_EQ(outer.keys, (std::vector<int>{Qt::Key_Return, Qt::Key_Q}));
  }
}

TEST(WidgetTeardown, TheContextGoesWhileTheViewIsStillWhole) {
  // Whatever runs when the view's context is destroyed (freeing its glyphs) must find the
  // view whole, never a half-destroyed object.
  auto view = std::make_unique<LumenWidget>();
  Events events;
  view->resize(W, H);
  view->SetEvents(&events);
  view->InitGraphics();
  view->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  view->Redraw();
  // Redraw leaves the view's context current, which is how the test gets hold of it.
  QOpenGLContext* context = QOpenGLContext::currentContext();
  ASSERT_NE(context, nullptr);
  // A separate pointer is kept because reset empties the unique_ptr before it deletes the view, so
  // view.get() would be null inside the callback.
  QObject* raw = view.get();
  int dying = 0;
  bool viewWhole = false;
  QObject::connect(context, &QOpenGLContext::aboutToBeDestroyed, [&] {
    ++dying;
    // The cast asks the object for its present type. Once destruction has reached the QWidget part
    // it is no longer a LumenWidget and the result is null.
    viewWhole = qobject_cast<LumenWidget*>(raw) != nullptr;
  });
  view->SetEvents(nullptr);
  view.reset();
  // The signal must have come during reset, and exactly once.
  EXPECT_EQ(dying, 1);
  EXPECT_TRUE(viewWhole);
}

TEST(WidgetKeys, DeviceContextsAreSmallDistinctNumbers) {
  // Neither view is shown or initialised, so the numbers must be available from construction on.
  LumenWidget a, b;
  EXPECT_GT(a.DeviceContext(), 0);
  EXPECT_LT(a.DeviceContext(), 1000);
  EXPECT_NE(a.DeviceContext(), b.DeviceContext());
}

}  // namespace
}  // namespace orvel

int main(int argc, char** argv) {
  // Qt needs the application object before any widget exists. It takes its own options out of argv
  // before GoogleTest reads the rest, and it lives until all tests have run.
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
