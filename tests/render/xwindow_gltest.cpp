// The view drawn into X windows it does not own: two views alive at once each put the same
// font's text into their own window.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "render/LumenXWindow.h"
#include "tests/render/PixelCheck.h"

// Xlib last: its macros would hide names of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Status

namespace orvel {
namespace {

constexpr int W = 160, H = 120;
const testing::Rgb kGreen{0, 255, 0};

struct Events final : LumenEvents {
  std::function<void()> draw;
  void Draw() override {
    if (draw) draw();
  }
};

class XWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = XOpenDisplay(nullptr);
    ASSERT_NE(display_, nullptr) << "these tests need an X display";
  }
  void TearDown() override {
    if (!display_) return;
    for (Window w : windows_) XDestroyWindow(display_, w);
    XCloseDisplay(display_);
  }

  // A mapped window of the default visual, `x` pixels from the left of the screen.
  Window MakeWindow(int x) {
    const int screen = DefaultScreen(display_);
    const Window w = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, 0, W, H, 0, 0,
                                         BlackPixel(display_, screen));
    XSelectInput(display_, w, StructureNotifyMask);
    XMapWindow(display_, w);
    for (XEvent e; XNextEvent(display_, &e), e.type != MapNotify || e.xmap.window != w;) {
    }
    windows_.push_back(w);
    return w;
  }

  // Green pixels in window `w` after its view drew a frame with text in `font`, read
  // from the window as the X server shows it.
  int GreenOfText(LumenXWindow& view, Events& events, Window w, int32_t font) {
    events.draw = [&] { view.FrameCanvas().DrawText3D(font, "Ok", -1, -0.5f, 0, 1.5, 0x00FF00); };
    const Status drawn = view.DrawFrame();
    EXPECT_TRUE(drawn) << drawn.error();
    XImage* shown = XGetImage(display_, w, 0, 0, W, H, AllPlanes, ZPixmap);
    if (!shown) return 0;
    RgbImage img;
    img.width = W, img.height = H;
    img.rgb.resize(std::size_t(W) * H * 3);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const unsigned long p = XGetPixel(shown, x, y);
        uint8_t* c = &img.rgb[(std::size_t(y) * W + x) * 3];
        c[0] = uint8_t((p & shown->red_mask) >> 16);
        c[1] = uint8_t((p & shown->green_mask) >> 8);
        c[2] = uint8_t(p & shown->blue_mask);
      }
    XDestroyImage(shown);
    const int n = testing::CountNear(img, kGreen, 0, 0, W, H, 10);
    if (n <= 100) ADD_FAILURE() << testing::DumpImage(img);
    return n;
  }

  std::unique_ptr<LumenXWindow> OpenView(Window w, Events& events) {
    auto view = std::make_unique<LumenXWindow>(w);
    view->SetEvents(&events);
    view->InitGraphics();
    EXPECT_TRUE(view->LastError().empty()) << view->LastError();
    view->SetBackColor(0xFFFFFF);
    view->Camera().SetEye(0, 0, 5);
    view->Camera().NearPlane(0.1);
    return view;
  }

  Display* display_ = nullptr;
  std::vector<Window> windows_;
};

TEST_F(XWindows, TwoViewsAtOnceEachDrawTheFontsText) {
  Events firstEvents, secondEvents;
  const Window firstWindow = MakeWindow(0), secondWindow = MakeWindow(W + 20);
  auto first = OpenView(firstWindow, firstEvents);
  auto second = OpenView(secondWindow, secondEvents);
  int32_t font = 0, colour = 0, flags = 0;
  float depth = 0.3f;
  first->CreateOutlineFont(first->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour,
                           flags);
  ASSERT_GT(font, 0);
  // The glyphs are made in the first view's context, then asked for in the second one's.
  EXPECT_GT(GreenOfText(*first, firstEvents, firstWindow, font), 100);
  EXPECT_GT(GreenOfText(*second, secondEvents, secondWindow, font), 100);
  EXPECT_GT(GreenOfText(*first, firstEvents, firstWindow, font), 100);
  // A view that goes leaves the other one drawing.
  first.reset();
  EXPECT_GT(GreenOfText(*second, secondEvents, secondWindow, font), 100);
}

}  // namespace
}  // namespace orvel
