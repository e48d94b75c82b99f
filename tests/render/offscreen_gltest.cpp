// Pixels from the offscreen view: background, primitives, projections, preset views, grid,
// camera tool, light and outline text, read back from the framebuffer.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "render/LumenOffscreen.h"
#include "render/OutlineFont.h"
#include "tests/render/PixelCheck.h"

namespace orvel {
namespace {

using testing::CountNear;
using testing::CountOther;
using testing::DumpImage;
using testing::Near;
using testing::Packed;
using testing::PixelAt;
using testing::Rgb;
using testing::ToString;

// Renders small scenes into an offscreen view and checks the pixels that come back. A test hands
// its drawing to the handler's draw hook, directly or through Red, and Frame then runs DrawFrame,
// which calls that hook, and ReadFrame, which returns the picture. Checks compare single pixels,
// count pixels near a colour or take the centre of the red ones, mostly with a tolerance. The hook
// stays set until it is replaced, so a test can change the camera, lights or captured variables
// and call Frame again to see the effect. Expected positions follow from the 160 by 120 frame and
// the camera that SetUp places.
constexpr int W = 160, H = 120;
const Rgb kRed{255, 0, 0};

// Handler that logs the name of each event in call order and then runs the matching hook. A hook
// may stay unset: calling an empty std::function throws, hence the checks before the calls.
struct Events : LumenEvents {
  std::function<void()> initGL, draw;
  std::vector<std::string> seen;
  void Init() override { seen.push_back("Init"); }
  void InitGL() override {
    seen.push_back("InitGL");
    if (initGL) initGL();
  }
  void Draw() override {
    seen.push_back("Draw");
    if (draw) draw();
  }
};

class Offscreen : public ::testing::Test {
 protected:
  // The handler is attached before InitGraphics so that Init and InitGL can reach it. A failed
  // assertion here makes gtest skip the test body, so no test runs on a view without graphics.
  void SetUp() override {
    view = std::make_unique<LumenOffscreen>(W, H);
    view->SetEvents(&events);
    view->InitGraphics();
    ASSERT_TRUE(view->LastError().empty()) << view->LastError();
    view->SetBackColor(0x202020);
    auto& cam = view->Camera();
    // From 5 units away a 45 degree view spans 5 * tan(22.5) = 2.07 units from the centre to the
    // top edge. That is 60 pixels, so one unit at the origin is about 29 pixels. Pixel offsets in
    // the perspective tests rest on this.
    cam.SetEye(0, 0, 5);
    cam.SetTarget(0, 0, 0);
    cam.NearPlane(0.1);
    cam.FarPlane(100);
    cam.FieldOfView(45);
  }
  // Draws one frame and reads it back. Failures are recorded without ending the test, and a failed
  // read gives an empty image of width and height 0.
  RgbImage Frame() {
    Status s = view->DrawFrame();
    EXPECT_TRUE(s) << s.error();
    auto img = view->ReadFrame();
    EXPECT_TRUE(img) << img.error();
    return img ? img.value() : RgbImage{};
  }
  // Draws `draw` in red each frame.
  void Red(std::function<void()> draw) {
    // The hook copies the callable, so it outlives this call. Whatever the callable itself
    // captures by reference must still exist at the next Frame.
    events.draw = [draw] {
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_COLOR_MATERIAL);  // so a lit solid keeps the colour
      glColor3f(1, 0, 0);
      draw();
    };
  }
  // The centre of the red pixels, or (-1, -1) when there are none.
  static std::pair<double, double> RedCentre(const RgbImage& img) {
    // Averages pixel coordinates, with y counted down from the top row, so a smaller y means
    // higher in the picture. Red cut off by the frame's edge would pull the centre inwards.
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x)
        if (Near(PixelAt(img, x, y), kRed, 40)) sx += x, sy += y, ++n;
    // The check on n avoids dividing by zero. The point (-1, -1) lies outside any picture, but it
    // still compares as left of and above the middle.
    return n ? std::pair{sx / n, sy / n} : std::pair{-1.0, -1.0};
  }

  // Declared before the view, so it is destroyed after it: the view holds a pointer to this
  // handler.
  Events events;
  std::unique_ptr<LumenOffscreen> view;
  Rgb back = Packed(0x202020);
};

TEST_F(Offscreen, ClearsToTheBackColour) {
  // Three colours fill one channel each. 0x336699 has three different bytes, so channels in the
  // wrong order would show there too.
  for (int32_t rgb : {0x0000FF, 0x00FF00, 0xFF0000, 0x336699}) {
    view->SetBackColor(rgb);
    auto img = Frame();
    EXPECT_EQ(view->BackColor(), rgb);
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, H - 1}, {W / 2, H / 2}})
      EXPECT_TRUE(Near(PixelAt(img, x, y), Packed(rgb), 1))
          << rgb << " at " << x << "," << y << ": " << ToString(PixelAt(img, x, y)) << " "
          << DumpImage(img);
  }
}

TEST_F(Offscreen, EventsComeInOrderOnlyAfterInitGraphics) {
  // A new view is needed because SetUp has already called InitGraphics on the fixture's own.
  LumenOffscreen fresh(32, 32);
  Events e;
  fresh.SetEvents(&e);
  ASSERT_TRUE(fresh.DrawFrame());
  EXPECT_TRUE(e.seen.empty());  // no events before InitGraphics
  fresh.InitGraphics();
  ASSERT_TRUE(fresh.DrawFrame());
  ASSERT_TRUE(fresh.DrawFrame());
  // The frame drawn before InitGraphics succeeds but leaves no trace here. Init and InitGL come
  // once, and Draw once for each of the two later frames.
  EXPECT_EQ(e.seen, (std::vector<std::string>{"Init", "InitGL", "Draw", "Draw"}));
  EXPECT_EQ(fresh.ViewWidth(), 32);
  EXPECT_EQ(fresh.ViewHeight(), 32);
}

TEST_F(Offscreen, SolidsShowTheirColourAtTheCentreAndBackgroundAtTheCorners) {
  const std::vector<std::pair<std::string, std::function<void()>>> solids = {
      {"sphere", [this] { view->FrameCanvas().SolidSphere(1, 16, 16); }},
      {"cube", [this] { view->FrameCanvas().SolidCube(1.5); }},
      {"box", [this] { view->FrameCanvas().SolidBox(2, 1, 1); }},
      {"torus",
       [this] { view->FrameCanvas().SolidTorus(0.5, 1, 16, 24); }},  // seen through its ring
      {"icosahedron", [this] { view->FrameCanvas().SolidIcosahedron(1.2f); }},
      {"tetrahedron", [this] { view->FrameCanvas().SolidTetrahedron(1.2f); }},
      {"cone", [this] { view->FrameCanvas().SolidCone(1, 1, 16, 4); }},
      {"cylinder",
       [this] {
         int32_t sl = 16, st = 2;
         view->FrameCanvas().SolidCylinder(1, 1, 1, sl, st);
       }},
  };
  // Each solid replaces the hook of the one before, so a frame holds a single solid around the
  // origin.
  for (const auto& [name, draw] : solids) {
    Red(draw);
    auto img = Frame();
    int cx = W / 2, cy = H / 2;
    // A point 0.75 units right of the centre is 0.75 / 2.07 * 60 = 21.7 pixels away, cut to 21, so
    // the sample is at x = 101.
    if (name == "torus") cx += int(0.75 / 2.07 * H / 2);  // the tube, not the hole
    EXPECT_TRUE(Near(PixelAt(img, cx, cy), kRed, 2))
        << name << ": " << ToString(PixelAt(img, cx, cy)) << " " << DumpImage(img, name);
    for (auto [x, y] : {std::pair{0, 0}, {W - 1, 0}, {0, H - 1}, {W - 1, H - 1}})
      EXPECT_TRUE(Near(PixelAt(img, x, y), back, 1)) << name << " corner " << DumpImage(img, name);
  }
}

// Both forms of a shape get the same arguments and camera, so their pixel counts can be compared
// directly.
TEST_F(Offscreen, WireFormsDrawFewerPixelsThanSolidOnes) {
  const std::vector<std::tuple<std::string, std::function<void()>, std::function<void()>>> pairs = {
      {"sphere", [this] { view->FrameCanvas().SolidSphere(1.5, 12, 8); },
       [this] { view->FrameCanvas().WireSphere(1.5, 12, 8); }},
      {"cube", [this] { view->FrameCanvas().SolidCube(2); },
       [this] { view->FrameCanvas().WireCube(2); }},
      {"torus", [this] { view->FrameCanvas().SolidTorus(0.5, 1.2, 8, 12); },
       [this] { view->FrameCanvas().WireTorus(0.5, 1.2, 8, 12); }},
      {"icosahedron", [this] { view->FrameCanvas().SolidIcosahedron(1.5f); },
       [this] { view->FrameCanvas().WireIcosahedron(1.5f); }},
      {"tetrahedron", [this] { view->FrameCanvas().SolidTetrahedron(1.5f); },
       [this] { view->FrameCanvas().WireTetrahedron(1.5f); }},
      {"cone", [this] { view->FrameCanvas().SolidCone(1.5, 1, 12, 3); },
       [this] { view->FrameCanvas().WireCone(1.5, 1, 12, 3); }},
      {"cylinder",
       [this] {
         int32_t a = 12, b = 3;
         view->FrameCanvas().SolidCylinder(1.5f, 1.5f, 1, a, b);
       },
       [this] {
         int32_t a = 12, b = 3;
         view->FrameCanvas().WireCylinder(1.5f, 1.5f, 1, a, b);
       }},
  };
  for (const auto& [name, solid, wire] : pairs) {
    Red(solid);
    auto s = Frame();
    Red(wire);
    auto w = Frame();
    int solidCount = CountNear(s, kRed, 0, 0, W, H, 40);
    int wireCount = CountNear(w, kRed, 0, 0, W, H, 40);
    // The lower limit matters: a wireframe that drew nothing would pass the comparison with the
    // solid below.
    EXPECT_GT(wireCount, 20) << name << " " << DumpImage(w, name + "_wire");
    EXPECT_LT(wireCount * 2, solidCount) << name << " " << DumpImage(s, name + "_solid");
  }
}

TEST_F(Offscreen, ADrawThatRotatesWithoutPushDoesNotAccumulate) {
  Red([this] {
    // OpenGL applies the last call to the vertices first: the cube moves to (1.2, 0, 0) and is
    // then turned about the origin to (0, 1.2, 0), about 35 pixels above the centre.
    glRotatef(90, 0, 0, 1);
    glTranslatef(1.2f, 0, 0);
    view->FrameCanvas().SolidCube(0.5);
  });
  auto first = RedCentre(Frame());
  auto second = RedCentre(Frame());
  auto third = RedCentre(Frame());
  // A quarter turn of (1.2, 0, 0) about z puts the cube above the centre.
  EXPECT_NEAR(first.first, W / 2.0, 2);
  EXPECT_LT(first.second, H / 2.0 - 10);
  // If the matrix carried over, the second cube would land at (-1.2, 1.2), off in x, and the third
  // at (-1.2, 0), off in y. That is why x is compared for the second frame and y for the third.
  EXPECT_NEAR(second.first, first.first, 0.5);
  EXPECT_NEAR(third.second, first.second, 0.5);
}

// One marker in one preset view. A marker is moved along a single axis, so it should leave the
// centre in one screen direction only.
struct PresetCase {
  int32_t mode;
  float x, y, z;         // where the marker is
  const char* expected;  // where it must appear: "right", "left", "up", "down"
};

TEST_F(Offscreen, PresetViewsLookAlongTheirAxisAtTheOrigin) {
  // clang-format off
  const PresetCase cases[] = {
      {2, 2, 0, 0, "right"}, {2, 0, 0, -2, "up"},    // top: x right, -z up
      {3, 2, 0, 0, "right"}, {3, 0, 2, 0, "up"},     // front
      {4, 2, 0, 0, "right"}, {4, 0, 0, 2, "up"},     // bottom
      {5, 0, 0, 2, "right"}, {5, 0, 2, 0, "up"},     // left
      {6, -2, 0, 0, "right"}, {6, 0, 2, 0, "up"},    // back
      {7, 0, 0, -2, "right"}, {7, 0, 2, 0, "up"},    // right
  };
  // clang-format on
  view->SetPerspective(false);
  // Ten units over 120 pixels make 12 pixels a unit, so a marker 2 units out sits 24 pixels from
  // the centre, well past the 10 pixel limit used below.
  view->Camera().SetOrtho(-5, 5, 5, -5);
  for (const auto& c : cases) {
    // Clears the mode and pan left by the previous case, so the cases do not depend on their
    // order.
    view->ResetView();
    view->Camera().SetViewPoint(0, 0, 10);
    view->Camera().ViewMode(c.mode);
    view->Camera().SetEye(7, -3, 1);  // the per-frame eye must not turn a preset view
    Red([&] {
      glTranslatef(c.x, c.y, c.z);
      view->FrameCanvas().SolidCube(1);
    });
    auto img = Frame();
    auto [cx, cy] = RedCentre(img);
    // Sideways movement is tested first, which is harmless because a marker moves along one screen
    // axis only. A frame without red has its centre at -1 and so reads as "left", which no case
    // expects.
    std::string where = cx > W / 2 + 10   ? "right"
                        : cx < W / 2 - 10 ? "left"
                        : cy < H / 2 - 10 ? "up"
                        : cy > H / 2 + 10 ? "down"
                                          : "centre";
    EXPECT_EQ(where, c.expected) << "mode " << c.mode << " marker " << c.x << "," << c.y << ","
                                 << c.z << " " << DumpImage(img, std::to_string(c.mode));
  }
}

TEST_F(Offscreen, OrthoExtentsSetTheScaleAndPanMovesThePresetView) {
  view->SetPerspective(false);
  view->Camera().ViewMode(3);
  Red([this] { view->FrameCanvas().SolidCube(2); });
  auto widthOf = [&](const RgbImage& img) {
    // Counts red in the middle row alone, as the end row is exclusive. For a cube seen face on,
    // that is its width in pixels.
    return CountNear(img, kRed, 0, H / 2, W, H / 2 + 1, 40);
  };
  view->Camera().SetOrtho(-5, 5, 5, -5);
  auto wide = Frame();
  view->Camera().SetOrtho(-2.5, 2.5, -2.5, 2.5);  // the zoomed sign pattern does not mirror
  auto zoomed = Frame();
  // The cube is 2 units wide: 2 / 10 * 120 = 24 pixels at first and 2 / 5 * 120 = 48 after the
  // zoom.
  EXPECT_NEAR(widthOf(zoomed), 2 * widthOf(wide), 3) << DumpImage(zoomed);
  EXPECT_NEAR(widthOf(wide), 2.0 / 10 * H, 3);  // the vertical extent fits the height
  float px = 2, py = 1;
  view->Camera().PanView(px, py);
  // At 24 pixels a unit the centre moves to x = 80 - 48 = 32 and y = 60 + 24 = 84. The cube
  // reaches 24 pixels each way, so it stays inside the frame and its centre is not skewed by
  // clipping.
  auto panned = RedCentre(Frame());
  // The camera moved right and up by (2, 1) units of 2.5-unit half height: the cube moves
  // left and down.
  EXPECT_NEAR(panned.first, W / 2.0 - 2 * (H / 2.0) / 2.5, 2);
  EXPECT_NEAR(panned.second, H / 2.0 + 1 * (H / 2.0) / 2.5, 2);
  // Resetting has to clear the pan as well as the preset mode.
  view->ResetView();
  EXPECT_EQ(view->CameraSettings().panX, 0);
  EXPECT_EQ(view->CameraSettings().viewMode, 0);
}

TEST_F(Offscreen, SetViewPointSetsTheDistanceAlongTheAxis) {
  view->SetPerspective(true);
  view->Camera().ViewMode(2);
  Red([this] { view->FrameCanvas().SolidCube(1); });
  view->Camera().SetViewPoint(0, 5, 0);
  int nearCount = CountNear(Frame(), kRed, 0, 0, W, H, 40);
  // The sign is dropped: -40 gives a distance of 40, as checked below, and the cube stays in
  // sight.
  view->Camera().SetViewPoint(0, -40, 0);
  int farCount = CountNear(Frame(), kRed, 0, 0, W, H, 40);
  EXPECT_NEAR(view->CameraSettings().viewDistance, 40, 1e-6);
  // Apparent area falls with the square of the distance. Going from 5 to 40 units shrinks it about
  // (40 / 5)^2 = 64 times, so a factor of 20 leaves room for rounding of the tiny far cube.
  EXPECT_GT(nearCount, farCount * 20);
  EXPECT_GT(farCount, 0);
}

TEST_F(Offscreen, GridLiesInTheChosenPlane) {
  // Seen from the front (ortho), the XY grid fills the view while the XZ and YZ grids are
  // edge-on: lines only along the middle row or column.
  view->SetPerspective(false);
  view->Camera().ViewMode(3);
  view->Camera().SetOrtho(-5, 5, 5, -5);
  view->SetGridExtent(4, 4, 4);
  view->SetGridStep(1);
  events.draw = [this] { view->DrawGrid(); };
  // Leaves out the three rows on either side of the middle, where an edge-on grid may show.
  auto offRows = [&](const RgbImage& img) {  // rows away from the middle that have lines
    int rows = 0;
    for (int y = 0; y < H; ++y)
      if (std::abs(y - H / 2) > 3 && CountOther(img, back, 0, y, W, y + 1) > 0) ++rows;
    return rows;
  };
  // The plane numbers used here are 2 for XY, 1 for XZ and 4 for YZ.
  view->SetViewPlane(2);
  auto xy = Frame();
  EXPECT_GT(offRows(xy), 5) << DumpImage(xy, "xy");
  view->SetViewPlane(1);
  auto xz = Frame();
  EXPECT_EQ(offRows(xz), 0) << DumpImage(xz, "xz");
  // The grid must still show along the middle row. Without this, a grid that was not drawn at all
  // would pass the zero check above.
  EXPECT_GT(CountOther(xz, back, 0, H / 2 - 3, W, H / 2 + 3), W / 3) << DumpImage(xz, "xz");
  view->SetViewPlane(4);
  auto yz = Frame();
  // Looks only at the part left of the middle column; the next check makes sure that the column
  // itself has lines.
  EXPECT_EQ(CountOther(yz, back, 0, 0, W / 2 - 3, H), 0) << DumpImage(yz, "yz");
  EXPECT_GT(CountOther(yz, back, W / 2 - 3, 0, W / 2 + 3, H), H / 3) << DumpImage(yz, "yz");
}

TEST_F(Offscreen, AxesShowInColourWhenAsked) {
  // From the fixture's eye on the z axis, that axis would point straight at the viewer. An eye off
  // all three axes shows each at an angle.
  view->Camera().SetEye(3, 4, 10);
  events.draw = [this] { view->DrawGrid(); };
  auto redish = [](const RgbImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgb p = PixelAt(img, x, y);
        // Adds one for each pixel with strong red and weak green and blue. The back colour, 32 in
        // each channel, is far below the red limit.
        n += p.r > 150 && p.g < 120 && p.b < 120;
      }
    return n;
  };
  view->SetShowAxes(false);
  // Zero with the axes off shows that the grid's own lines do not count as reddish, so what is
  // counted later comes from the axes.
  EXPECT_EQ(redish(Frame()), 0);
  view->SetShowAxes(true);
  auto img = Frame();
  EXPECT_GT(redish(img), 10) << DumpImage(img);
}

TEST_F(Offscreen, LightShadesASolidAndOffLeavesItFlat) {
  Red([this] { view->FrameCanvas().SolidSphere(1.5, 32, 32); });
  auto flat = Frame();
  // The light stands to the right, above and in front, so the left side of the sphere is turned
  // away from it.
  view->LightsItem(1).Position(90, 90, 150);
  view->LightsItem(1).Enabled(true);
  auto lit = Frame();
  // Flat: every red pixel is the same; lit: the rim is darker than the middle.
  EXPECT_TRUE(Near(PixelAt(flat, W / 2 + 25, H / 2), kRed, 1));
  // The sphere's outline is about 45 pixels from the centre, so the sample 38 pixels to the left
  // is still on the sphere but close to its dark edge.
  Rgb mid = PixelAt(lit, W / 2, H / 2), rim = PixelAt(lit, W / 2 - 38, H / 2);
  EXPECT_GT(mid.r, rim.r + 30) << ToString(mid) << ToString(rim) << DumpImage(lit);
  view->LightsItem(1).Enabled(false);
  // Switching the light off must bring back the flat colour, not just dim the sphere.
  EXPECT_TRUE(Near(PixelAt(Frame(), W / 2 + 25, H / 2), kRed, 1));
}

TEST_F(Offscreen, GridAndTextColoursDoNotLeakIntoTheNextSolidsMaterial) {
  int32_t font = 0, colour = 0, flags = 0;
  float depth = 0.3f;
  // Writes the new font's number into font, which the draw hook below passes to DrawText3D.
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  view->LightsItem(1).Position(0, 0, 100);
  view->LightsItem(1).Enabled(true);
  view->SetShowAxes(true);
  events.draw = [&] {
    glEnable(GL_DEPTH_TEST);
    // With colour material on, glColor also sets the lit material, so a colour left behind by the
    // grid or the text could tint the sphere.
    glEnable(GL_COLOR_MATERIAL);
    glColor3f(1, 0, 0);
    view->DrawGrid();
    glColor3f(1, 0, 0);
    // Far behind and to the left of the sphere, so the green letters do not cover the sampled
    // pixel.
    view->FrameCanvas().DrawText3D(font, "Ok", -5, 2, -20, 1, 0x00FF00);
    glColor3f(1, 0, 0);  // the same colour again: the material must still be red
    view->FrameCanvas().SolidSphere(1, 24, 24);
  };
  auto img = Frame();
  // The sphere's radius is about 30 pixels here and the sample is about 16 from its centre.
  Rgb c = PixelAt(img, W / 2 + 10, H / 2 - 12);  // on the sphere, off the edge-on grid
  EXPECT_GT(c.r, 150) << ToString(c) << " " << DumpImage(img);
  EXPECT_LT(c.g, 40) << ToString(c) << " " << DumpImage(img);
  EXPECT_LT(c.b, 40) << ToString(c) << " " << DumpImage(img);
}

TEST_F(Offscreen, CameraToolTurnsTheSceneWhileActiveAndResetForgetsIt) {
  Red([this] {
    // Applied before the translation, so the tool's turn swings the cube around the origin instead
    // of spinning it in place.
    view->CameraTool().Apply();
    glTranslatef(1.5f, 0, 0);
    view->FrameCanvas().SolidCube(0.6);
  });
  auto start = RedCentre(Frame());
  EXPECT_GT(start.first, W / 2.0 + 10);
  view->CameraToolDrag(100, 0, false);  // inactive: nothing
  EXPECT_NEAR(RedCentre(Frame()).first, start.first, 0.5);
  int32_t on = -1;
  view->CameraTool().Active(on);
  view->CameraTool().SetSpeed(2, 3, 4);
  // A drag turns by pixels * speed * 0.25 degrees. With speed 2 that needs 90 / 0.5 = 180 pixels,
  // which brings the cube from the x axis onto the line of sight, in the middle column.
  view->CameraToolDrag(90 / (2 * 0.25f), 0, false);  // a quarter turn about the up axis
  auto turned = RedCentre(Frame());
  EXPECT_NEAR(turned.first, W / 2.0, 3) << DumpImage(Frame());
  // The tool is still active here, so it is Reset alone that undoes the turn.
  view->CameraTool().Reset();
  EXPECT_NEAR(RedCentre(Frame()).first, start.first, 0.5);
}

TEST_F(Offscreen, TextIsDrawnInItsColourForLatinAndCyrillic) {
  int32_t font = 0, flat = 0, colour = 192, flags = 0;
  float depth = 0.3f, none = 0;
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  view->CreateOutlineFont(view->DeviceContext(), flat, "Comic Sans MS", 0, 0, none, colour, flags);
  EXPECT_GT(font, 0);
  // The two fonts differ only in depth, 0.3 against 0, and must not share a number.
  EXPECT_NE(font, flat);
  view->SetBackColor(0xFFFFFF);
  const Rgb green{0, 255, 0};
  for (int32_t f : {font, flat}) {
    for (std::string text : {"]ZVN[TWiST", "Привет, мир", "ЖЩЫЮЯ"}) {
      events.draw = [&] { view->FrameCanvas().DrawText3D(f, text, -2, -0.5f, 0, 1, 0x00FF00); };
      auto img = Frame();
      EXPECT_GT(CountNear(img, green, 0, 0, W, H, 10), 100)
          << text << " font " << f << " " << DumpImage(img, std::to_string(f));
    }
  }
  events.draw = [&] { view->FrameCanvas().DrawText3D(12345, "x", 0, 0, 0, 1, 0x00FF00); };
  EXPECT_EQ(CountOther(Frame(), Packed(0xFFFFFF), 0, 0, W, H), 0);  // unknown font: nothing
}

// Bytes in which two pictures differ (all of them when the sizes differ).
std::size_t DifferingBytes(const RgbImage& a, const RgbImage& b) {
  if (a.rgb.size() != b.rgb.size()) return std::max(a.rgb.size(), b.rgb.size()) + 1;
  std::size_t n = 0;
  // Each unequal byte adds one, so a pixel can count up to three times.
  for (std::size_t i = 0; i < a.rgb.size(); ++i) n += a.rgb[i] != b.rgb[i];
  return n;
}

TEST_F(Offscreen, KeptTextGeometryGivesThePictureOfTheFont) {
  int32_t font = 0, flat = 0, colour = 192, flags = 0;
  float depth = 0.3f, none = 0;
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  view->CreateOutlineFont(view->DeviceContext(), flat, "Comic Sans MS", 0, 0, none, colour, flags);
  glEnable(GL_DEPTH_TEST);
  // The hook reads text and f when a frame is drawn, so assigning them changes the next picture
  // without setting the hook again.
  std::string text;
  int32_t f = 0;
  // Turned, so that the extruded sides show and are lit.
  events.draw = [&] {
    glRotatef(35, 1, 1, 0);
    view->FrameCanvas().DrawText3D(f, text, -2, -0.5f, 0, 1, 0x40C0FF);
  };
  // The picture with no text. Comparing against it later makes sure that equal pictures are not
  // merely equally blank.
  const RgbImage empty = [&] {
    text.clear();
    return Frame();
  }();
  for (int32_t face : {font, flat}) {
    // The last two texts differ only by the final character, so a list kept for one must not be
    // replayed for the other.
    for (std::string t : {"]ZVN[TWiST", "Привет, мир", "Привет, мир!"}) {
      // Kept first, so that glyphs never drawn before are made while the text is recorded.
      f = face, text = t;
      const RgbImage first = Frame();  // records the text's list
      const RgbImage again = Frame();  // replays it
      // The switch takes no view or font, so it is turned on again straight after the one direct
      // frame and the next text is kept as usual.
      font::KeepTextGeometry(false);
      const RgbImage direct = Frame();
      font::KeepTextGeometry(true);
      EXPECT_GT(DifferingBytes(direct, empty), 300u) << t << " does not show";
      EXPECT_EQ(DifferingBytes(first, direct), 0u) << t << " " << DumpImage(first, "_kept");
      EXPECT_EQ(DifferingBytes(again, direct), 0u) << t << " " << DumpImage(again, "_again");
    }
  }
  // Many texts after one another: the first, drawn again, is still its own picture.
  f = font, text = "]ZVN[TWiST";
  font::KeepTextGeometry(false);
  const RgbImage direct = Frame();
  font::KeepTextGeometry(true);
  // Draws a hundred other texts in between. Whether the first text's list is still held or has to
  // be made again, the picture must match the direct one byte for byte.
  for (int i = 0; i < 100; ++i) {
    text = "text " + std::to_string(i);
    Frame();
  }
  text = "]ZVN[TWiST";
  EXPECT_EQ(DifferingBytes(Frame(), direct), 0u);
}

TEST_F(Offscreen, TextSizeScalesTheGlyphs) {
  int32_t font = 0, colour = 0, flags = 0;
  float depth = 0;
  view->CreateOutlineFont(view->DeviceContext(), font, "DejaVu Sans", 0, 0, depth, colour, flags);
  auto heightOf = [&](double size) {
    events.draw = [&] { view->FrameCanvas().DrawText3D(font, "H", 0, 0, 0, size, 0xFF); };
    auto img = Frame();
    // Starting values for a search over the rows. If no row has red, the height is -1 - 120 + 1 =
    // -120, which fails the check on h1.
    int top = H, bottom = -1;
    for (int y = 0; y < H; ++y)
      if (CountNear(img, kRed, 0, y, W, y + 1, 40) > 0) top = std::min(top, y), bottom = y;
    return bottom - top + 1;
  };
  int h1 = heightOf(1), h2 = heightOf(2);
  // At 5 units from the eye with a 45 degree view, one unit is about 145 pixels of 120.
  EXPECT_GT(h1, 20);
  // The letter is flat and stands at one distance from the eye, so doubling its size doubles its
  // height, give or take edge rounding.
  EXPECT_NEAR(h2, 2 * h1, 3);
}

TEST_F(Offscreen, AFontMadeInOneViewDrawsInAnother) {
  int32_t font = 0, colour = 0, flags = 0;
  float depth = 0.2f;
  view->CreateOutlineFont(view->DeviceContext(), font, "Comic Sans MS", 0, 0, depth, colour, flags);
  events.draw = [&] { view->FrameCanvas().DrawText3D(font, "Ok", -1, -0.5f, 0, 1.5, 0xFF); };
  EXPECT_GT(CountNear(Frame(), kRed, 0, 0, W, H, 40), 50);

  // A second view with its own device context, alive together with the first. The font was made
  // through the first view's context only, yet its number has to work here as well.
  LumenOffscreen second(W, H);
  Events e2;
  second.SetEvents(&e2);
  second.InitGraphics();
  second.Camera().SetEye(0, 0, 5);
  e2.draw = [&] { second.FrameCanvas().DrawText3D(font, "Ok", -1, -0.5f, 0, 1.5, 0xFF); };
  ASSERT_TRUE(second.DrawFrame());
  auto img = second.ReadFrame();
  // Stops the test on a failed read, because the lines below use the image's value.
  ASSERT_TRUE(img);
  EXPECT_GT(CountNear(img.value(), kRed, 0, 0, W, H, 40), 50) << DumpImage(img.value());
  EXPECT_NE(second.DeviceContext(), view->DeviceContext());
}

TEST_F(Offscreen, RedrawLeavesTheFrameReadableWithGlReadPixels) {
  view->SetBackColor(0x00FF00);
  // Reads through OpenGL directly instead of ReadFrame, so Redraw must leave its context current
  // and the finished picture in the buffer that glReadPixels reads.
  view->Redraw();
  unsigned char px[3] = {0, 0, 0};
  // A row of one RGB pixel is three bytes, exactly what px holds. The default alignment of 4 would
  // round the row length up to four.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(W / 2, H / 2, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, px);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[2], 0);
}

TEST_F(Offscreen, SizeChangesAndBadSizesFail) {
  ASSERT_TRUE(view->SetSize(64, 48));
  auto img = Frame();
  EXPECT_EQ(img.width, 64);
  EXPECT_EQ(img.height, 48);
  EXPECT_EQ(view->ViewWidth(), 64);
  // A zero width is refused with a message in the returned Status, and the view keeps its 64 by 48
  // size and can still draw.
  Status bad = view->SetSize(0, 10);
  EXPECT_FALSE(bad);
  EXPECT_FALSE(bad.error().empty());
  EXPECT_EQ(Frame().width, 64);  // still drawing at the old size
}

}  // namespace
}  // namespace orvel
