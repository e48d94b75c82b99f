// The editor's renderer against the recording view, GL and panel fakes.
#include "render/CXXX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "render/Model.h"
#include "scene/SharedState.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/SetUpLines.h"
#include "tests/render/RendererPanel.h"

namespace orvel {
namespace {

using Lines = std::vector<std::string>;

// The log is shared by the fake view and the fake panel, so calls to either land in one list in
// the order they were made, and a test can compare a whole frame line by line. The scene, the
// selection and the model are globals outside the fixture, which is why they are reset around each
// test.
class CxxxTest : public ::testing::Test {
 protected:
  CxxxTest() : view(log), panel(log), r(view, panel) {
    // The lambda reads clockMs at each call, so a test moves time forward just by assigning it
    // before the next Draw.
    r.timeGetTime = [this] { return clockMs; };
  }
  void SetUp() override {
    ResetSharedState();
    // Set after the reset so that a test starts from 16 whatever the reset does to them; both
    // numbers appear in the expected sphere, cone and cylinder lines.
    Slices = Stacks = 16;
  }
  // The globals outlive the fixture, so they are reset here too and no scene leaks into later
  // tests of the same program.
  void TearDown() override { ResetSharedState(); }

  // One frame's calls, without the property reads.
  Lines Frame() {
    // Drops whatever set-up or earlier frames recorded, so the result holds this frame alone.
    log.Clear();
    r.Draw();
    // These lines only ask for a value. Leaving them out keeps the expected lists to calls that
    // change something, and a further read of one of them does not break the tests.
    return log.Without({"Animate()", "ViewWidth()", "ViewHeight()", "Perspective()", "ViewPlane()",
                        "BackColor()", "Camera.GetOrtho()"});
  }

  // Members are constructed in the order they are declared: the log goes into both fakes and the
  // fakes go into r, so this order must stay.
  fakes::CallLog log;
  fakes::RecordingLumen view;
  testing::FakePanel panel;
  CXXX r;
  // Half a second after the renderer's zero start, too little for a new frame rate, so frames at
  // the default time all see the same rate.
  uint32_t clockMs = 500;
};

// The calls of one drawn object.
Lines Obj(const std::string& colour, const std::string& rotate, const std::string& scale,
          const std::string& translate, const std::string& primitive) {
  Lines l = {"PushMatrix()"};
  // An empty colour stands for an object without a Color3d call, as with texts, whose colour is an
  // argument of DrawText3D.
  if (!colour.empty()) l.push_back("Color3d(" + colour + ")");
  // Rotation, scale and translation are expected in exactly this order. With GL's matrix rules
  // another order would put the object somewhere else.
  l.push_back("Rotatef(" + rotate + ")");
  l.push_back("Scalef(" + scale + ")");
  l.push_back("Translated(" + translate + ")");
  l.push_back(primitive);
  l.push_back("PopMatrix()");
  return l;
}

void Append(Lines& to, const Lines& more) { to.insert(to.end(), more.begin(), more.end()); }

// Fills the fields the object tables share. The scale and the colour use a different number for
// each component, so swapped components show up in the recorded line.
template <class Table>
void Place(Table& t, int i, float x, float y, float z) {
  t.X[i] = x, t.Y[i] = y, t.Z[i] = z;
  t.ScaleX[i] = 1, t.ScaleY[i] = 2, t.ScaleZ[i] = 3;
  t.AxisX[i] = 0, t.AxisY[i] = 0, t.AxisZ[i] = 1, t.Angle[i] = 30;
  // The text table has no Red, so for it this line is compiled out. Halves and quarters are exact
  // in a float and print short.
  if constexpr (requires { t.Red; }) t.Red[i] = 1, t.Green[i] = 0.5f, t.Blue[i] = 0.25f;
}

TEST_F(CxxxTest, CreationValues) {
  EXPECT_EQ(Slices, 16);
  EXPECT_EQ(Stacks, 16);
  // The last two extents start as 5, -5; after a zoom they have the opposite signs, as the Zoom
  // test shows.
  EXPECT_EQ(r.OrthoExtents, (std::array<double, 4>{-5, 5, 5, -5}));
  EXPECT_FALSE(r.m_Grids);
  EXPECT_EQ(r.EyeX, 0);
  EXPECT_EQ(r.FontBase, 0);
  r.Init();
  // Covers the constructor as well as Init, since nothing has cleared the log: neither may touch
  // the view or the panel.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(CxxxTest, InitGLCallOrder) {
  // The fake hands out this number for the next font, and it must end up in FontBase.
  view.nextFont = 7;
  r.InitGL();
  const Lines want = fakes::Joined({
      fakes::ClearLightAndCameraLines(),
      {
          "Enable(GL_DEPTH_TEST)",
          "Enable(GL_COLOR_MATERIAL)",
          "Materialfv(GL_FRONT,GL_SPECULAR,{1,1,1,1})",
          "Materialf(GL_FRONT,GL_SHININESS,128)",
          "SetPerspective(true)",
          "CameraTool.Active(0)",
          "SetViewPlane(1)",
      },
      fakes::ViewDefaultsLines(),
      {
          "DeviceContext()",
          "CreateOutlineFont(1,\"Comic Sans MS\",0,0,0.3,192,0)",
      },
  });
  EXPECT_EQ(log.lines, want);
  EXPECT_EQ(r.FontBase, 7);
  EXPECT_TRUE(r.m_Grids);
  // This is only the starting angle; each drawn frame sets its own, 90 as long as nothing is
  // zoomed.
  EXPECT_EQ(view.camera().fov, 45);
}

// Puts at least one object in every table and compares the complete frame, so the order of the
// tables, the choice between solid and wire and each argument are fixed at once. A change in
// drawing order has to be made here too.
TEST_F(CxxxTest, OneFrameOfASmallScene) {
  r.InitGL();
  // Replaces the font InitGL stored, so that the 3 in the DrawText3D line can only come from this
  // field.
  r.FontBase = 3;
  SceneRecord& s = Scene;
  Place(s.TextTable, 0, 4, 5, 6);
  s.TextTable.Height[0] = 0.5f, s.TextTable.Text[0] = "Привет", s.TextTable.TextColor[0] = 255;
  s.TextTable.Wire[0] = 1;  // no wireframe text
  Place(s.SphereTable, 0, 1, 2, 3);
  s.SphereTable.Radius[0] = 1.5f;
  Place(s.SphereTable, 1, -1, -2, -3);
  s.SphereTable.Radius[1] = -2, s.SphereTable.Wire[1] = 1;  // negative marker counts as used
  Place(s.SphereTable, 3, 9, 9, 9);
  s.SphereTable.Radius[3] = 1;  // above the free slot 2: never drawn
  Place(s.IcosahedronTable, 0, 0, 0, 0);
  s.IcosahedronTable.Size[0] = 1, s.IcosahedronTable.Wire[0] = 1;
  Place(s.TetrahedronTable, 0, 0, 0, 0);
  s.TetrahedronTable.Size[0] = 1;
  Place(s.ConeTable, 0, 1, 0, 0);
  // Wire 2 is expected to draw the wire cone: here any value tried other than 0 means wire, while
  // the panel's check mark is set for exactly 1.
  s.ConeTable.BaseRadius[0] = 1, s.ConeTable.Height[0] = 2, s.ConeTable.Wire[0] = 2;
  Place(s.BoxTable, 0, 0, 1, 0);
  s.BoxTable.Width[0] = 1, s.BoxTable.Height[0] = 2, s.BoxTable.Depth[0] = 3;
  // The box is expected as SolidBox although its Wire is 1.
  s.BoxTable.Wire[0] = 1;
  Place(s.TorusTable, 0, 0, 0, 1);
  // Sides is fractional but drawn whole, with halves going to the even neighbour: 2.5 becomes 2
  // here and 3.5 becomes 4 in the next slot.
  s.TorusTable.InnerRadius[0] = 1, s.TorusTable.OuterRadius[0] = 2, s.TorusTable.Sides[0] = 2.5f;
  s.TorusTable.Rings[0] = 5;
  Place(s.TorusTable, 1, 0, 0, 2);
  // Both radii stay 0 and the torus is still drawn, so a radius is not what marks its slot as
  // used.
  s.TorusTable.Sides[1] = 3.5f, s.TorusTable.Rings[1] = 6, s.TorusTable.Wire[1] = 1;
  Place(s.CubeTable, 0, 0, 0, 0);
  s.CubeTable.Size[0] = 2;
  Place(s.CylinderTable, 0, 0, 0, 0);
  s.CylinderTable.BaseRadius[0] = 1, s.CylinderTable.TopRadius[0] = 0.5f;
  s.CylinderTable.Height[0] = 3, s.CylinderTable.Wire[0] = 1;
  Slices = 8, Stacks = 4;

  // One frame in two seconds gives 0.5, which the caption writes without the leading zero, as
  // ".5".
  clockMs = 2000;
  const Lines frame = Frame();
  // The grid line is there because InitGL switched m_Grids on. The camera values are set anew by
  // each frame, over those InitGL left.
  Lines want = {"CameraTool.Apply()",     "DrawGrid()",
                "Camera.FarPlane(100)",   "Camera.NearPlane(0.01)",
                "Camera.FieldOfView(90)", "Camera.SetEye(-1,3,10)"};
  const std::string c = "1,0.5,0.25", rot = "30,0,0,1", sc = "1,2,3";
  Append(want, Obj("", rot, sc, "4,5,6", "DrawText3D(3,\"Привет\",4,4,4,0.5,255)"));
  Append(want, Obj(c, rot, sc, "1,2,3", "SolidSphere(1.5,8,4)"));
  Append(want, Obj(c, rot, sc, "-1,-2,-3", "WireSphere(-2,8,4)"));
  Append(want, Obj(c, rot, sc, "0,0,0", "WireIcosahedron(1)"));
  Append(want, Obj(c, rot, sc, "0,0,0", "SolidTetrahedron(1)"));
  Append(want, Obj(c, rot, sc, "1,0,0", "WireCone(1,2,8,4)"));
  Append(want, Obj(c, rot, sc, "0,1,0", "SolidBox(1,2,3)"));
  Append(want, Obj(c, rot, sc, "0,0,1", "SolidTorus(1,2,2,5)"));
  Append(want, Obj(c, rot, sc, "0,0,2", "WireTorus(0,0,4,6)"));
  Append(want, Obj(c, rot, sc, "0,0,0", "SolidCube(2)"));
  Append(want, Obj(c, rot, sc, "0,0,0", "WireCylinder(1,0.5,3,8,4)"));
  want.push_back("Panel.SetFpsCaption(\"FPS: .5\")");
  EXPECT_EQ(frame, want);
  EXPECT_EQ(view.camera().fov, 90);
}

// A bar counts in tenths: -300 gives -30, 7 gives 0.7 and 255 gives 25.5. The results are compared
// as floats, the precision they are kept in.
TEST_F(CxxxTest, EyeComesFromTheCameraBars) {
  panel.values[PanelBar::HScroll6] = -300;
  panel.values[PanelBar::HScroll7] = 7;
  panel.values[PanelBar::HScroll8] = 255;
  r.Draw();
  EXPECT_EQ(r.EyeX, -30.0f);
  EXPECT_EQ(r.EyeY, 0.7f);
  EXPECT_EQ(r.EyeZ, 25.5f);
  EXPECT_TRUE(log.Contains("Camera.SetEye(-30,0.7,25.5)"));
}

TEST_F(CxxxTest, WithoutGridOnlyTheGridIsMissing) {
  Scene.SphereTable.Radius[0] = 1;
  r.m_Grids = true;
  Lines with = Frame();
  r.m_Grids = false;
  const Lines without = Frame();
  // Must hold before the erase below, which takes out the second line whatever it is. Both frames
  // run at the same clock time, so their captions cannot differ.
  ASSERT_EQ(with[1], "DrawGrid()");
  with.erase(with.begin() + 1);
  EXPECT_EQ(without, with);
}

TEST_F(CxxxTest, SlotElevenIsNeverDrawnAndAFreeSlotZeroDrawsNothing) {
  // Every slot is marked as used, so the loop has no free slot to stop at and the count of 11
  // shows its own limit, slots 0 to 10.
  for (int i = 0; i < kSlots; ++i) Scene.CubeTable.Size[i] = 1;
  Scene.TextTable.Height[1] = 1;  // slot 0 free: the text loop stops at once
  Scene.TorusTable.Sides[0] = 3;  // Rings 0: not in use
  const Lines frame = Frame();
  int cubes = 0;
  // rfind with position 0 matches only at the start of the line, and the comparison adds 1 or 0.
  for (const auto& l : frame) cubes += l.rfind("SolidCube(", 0) == 0;
  EXPECT_EQ(cubes, 11);
  for (const auto& l : frame) {
    EXPECT_EQ(l.rfind("DrawText3D", 0), std::string::npos);
    EXPECT_EQ(l.find("Torus"), std::string::npos);
  }
}

// A new rate is the number of frames since the last one divided by the seconds passed, and is
// taken only when more than one second has gone by. In between the caption keeps the old rate
// while the frames go on counting.
TEST_F(CxxxTest, FrameRateAtMostOnceASecond) {
  // The first frame computes against time zero; 0.5 s is not more than a second.
  clockMs = 500;
  r.Draw();
  EXPECT_EQ(panel.fps, "FPS: 0");
  clockMs = 1500;  // two frames in 1.5 s
  r.Draw();
  EXPECT_EQ(panel.fps, "FPS: 1.33333333333333");
  clockMs = 2000;
  r.Draw();
  EXPECT_EQ(panel.fps, "FPS: 1.33333333333333");
  clockMs = 2500;  // exactly a second later: not more than one
  r.Draw();
  EXPECT_EQ(panel.fps, "FPS: 1.33333333333333");
  clockMs = 2750;  // three frames in 1.25 s
  r.Draw();
  EXPECT_EQ(panel.fps, "FPS: 2.4");
  // Taking a rate restarts the count and moves the start time, which is kept in seconds although
  // the clock gives milliseconds.
  EXPECT_EQ(r.FrameCount, 0);
  EXPECT_DOUBLE_EQ(r.LastRateTime, 2.75);
}

TEST_F(CxxxTest, DefaultClockIsSteadyMilliseconds) {
  CXXX other(view, panel);
  ASSERT_TRUE(other.timeGetTime);
  const uint32_t a = other.timeGetTime();
  const uint32_t b = other.timeGetTime();
  // The unsigned difference stays right if the 32-bit counter wraps between the two reads, and a
  // clock that stepped back would give a huge number and fail.
  EXPECT_LE(b - a, 1000u);
}

// StoreObjectFromPanel: the panel's bars go into the selected slot, by kind.
class StoreTest : public CxxxTest {
 protected:
  // The base runs first because it resets the shared state, which would otherwise undo the slot
  // chosen below. CurrentKind is left to each test, as nothing is stored without a kind.
  void SetUp() override {
    CxxxTest::SetUp();
    panel.values = {
        {PanelBar::VScroll1, 162},  {PanelBar::VScroll2, 0},   {PanelBar::VScroll3, 300},
        {PanelBar::HScrollR, 125},  {PanelBar::HScroll1, 250}, {PanelBar::HScroll2, 375},
        {PanelBar::HScroll9, 7},    {PanelBar::HScroll3, 110}, {PanelBar::HScroll4, 120},
        {PanelBar::HScroll5, 1200}, {PanelBar::VScroll4, 1},   {PanelBar::VScroll5, 2},
        {PanelBar::VScroll6, 3000}, {PanelBar::HScroll6, 0},   {PanelBar::HScroll7, 0},
        {PanelBar::HScroll8, 0}};
    panel.angel = "12.5";
    panel.text3d = "Слово";
    CurrentSlot = 2;
  }

  // Checks the fields that every kind stores the same way. Positions are a tenth of the bar less
  // 15, so bars 0 and 300 give -15 and 15; scales and axes are hundredths, so 110 gives 1.1 and
  // 3000 gives 30.
  template <class Table>
  void ExpectCommon(const Table& t) {
    EXPECT_EQ(t.X[2], 1.2f);  // 162 / 10 - 15
    EXPECT_EQ(t.Y[2], -15.0f);
    EXPECT_EQ(t.Z[2], 15.0f);
    EXPECT_EQ(t.ScaleX[2], 1.1f);
    EXPECT_EQ(t.ScaleY[2], 1.2f);
    EXPECT_EQ(t.ScaleZ[2], 12.0f);
    EXPECT_EQ(t.AxisX[2], 0.01f);
    EXPECT_EQ(t.AxisY[2], 0.02f);
    EXPECT_EQ(t.AxisZ[2], 30.0f);
    EXPECT_EQ(t.Angle[2], 12.5f);
    EXPECT_EQ(t.X[1], 0.0f);  // other slots untouched
    // Storing leaves the colour alone, so it is still the zero of the empty scene.
    if constexpr (requires { t.Red; }) {
      EXPECT_EQ(t.Red[2], 0.0f);
      EXPECT_EQ(t.Green[2], 0.0f);
      EXPECT_EQ(t.Blue[2], 0.0f);
    }
  }
};

// The store happens inside Draw, so each kind needs only one frame. Sizes are hundredths taken
// from HScrollR, HScroll1 and HScroll2 in that order: 125, 250 and 375 give 1.25, 2.5 and 3.75.
TEST_F(StoreTest, EveryKind) {
  CurrentKind = kSphere;
  r.Draw();
  ExpectCommon(Scene.SphereTable);
  EXPECT_EQ(Scene.SphereTable.Radius[2], 1.25f);

  CurrentKind = kCone;
  r.Draw();
  ExpectCommon(Scene.ConeTable);
  EXPECT_EQ(Scene.ConeTable.BaseRadius[2], 1.25f);
  EXPECT_EQ(Scene.ConeTable.Height[2], 2.5f);

  CurrentKind = kCube;
  r.Draw();
  ExpectCommon(Scene.CubeTable);
  EXPECT_EQ(Scene.CubeTable.Size[2], 1.25f);

  CurrentKind = kBox;
  r.Draw();
  ExpectCommon(Scene.BoxTable);
  EXPECT_EQ(Scene.BoxTable.Width[2], 1.25f);
  EXPECT_EQ(Scene.BoxTable.Height[2], 2.5f);
  EXPECT_EQ(Scene.BoxTable.Depth[2], 3.75f);

  CurrentKind = kCylinder;
  r.Draw();
  ExpectCommon(Scene.CylinderTable);
  EXPECT_EQ(Scene.CylinderTable.BaseRadius[2], 1.25f);
  EXPECT_EQ(Scene.CylinderTable.TopRadius[2], 2.5f);
  EXPECT_EQ(Scene.CylinderTable.Height[2], 3.75f);

  CurrentKind = kIcosahedron;
  r.Draw();
  ExpectCommon(Scene.IcosahedronTable);
  EXPECT_EQ(Scene.IcosahedronTable.Size[2], 1.25f);

  CurrentKind = kTetrahedron;
  r.Draw();
  ExpectCommon(Scene.TetrahedronTable);
  EXPECT_EQ(Scene.TetrahedronTable.Size[2], 1.25f);

  CurrentKind = kText;
  // The colour has no bar, so a value set beforehand must survive the store.
  Scene.TextTable.TextColor[2] = 99;
  r.Draw();
  ExpectCommon(Scene.TextTable);
  // The text's height comes from the third size bar, HScroll2, not from the first as with most
  // single sizes.
  EXPECT_EQ(Scene.TextTable.Height[2], 3.75f);
  EXPECT_EQ(Scene.TextTable.Text[2], "Слово");
  EXPECT_EQ(Scene.TextTable.TextColor[2], 99);

  CurrentKind = kTorus;
  r.Draw();
  ExpectCommon(Scene.TorusTable);
  EXPECT_EQ(Scene.TorusTable.InnerRadius[2], 1.25f);
  EXPECT_EQ(Scene.TorusTable.OuterRadius[2], 2.5f);
  // Sides keeps its fraction in the table and is rounded only for drawing. Rings is taken from its
  // bar undivided, 7 for 7.
  EXPECT_EQ(Scene.TorusTable.Sides[2], 3.75f);
  EXPECT_EQ(Scene.TorusTable.Rings[2], 7);
}

// A store writes only the fields that have a control on the panel. Wire and the colour have none,
// so selecting an object and drawing must not wipe them.
TEST_F(StoreTest, UnboundFieldsStay) {
  Scene.SphereTable.Wire[2] = 1;
  Scene.SphereTable.Red[2] = 0.7f;
  CurrentKind = kSphere;
  r.Draw();
  EXPECT_EQ(Scene.SphereTable.Wire[2], 1);
  EXPECT_EQ(Scene.SphereTable.Red[2], 0.7f);
  // The cube's size bar is HScrollR only: the torus's rings bar does not reach the cube.
  CurrentKind = kCube;
  r.Draw();
  EXPECT_EQ(Scene.TorusTable.Rings[2], 0);
}

TEST_F(StoreTest, CheckMarkFollowsWireExceptForText) {
  struct {
    int16_t wire;
    bool checked;
  } cases[] = {{0, false}, {1, true}, {2, false}, {-1, false}};
  CurrentKind = kCone;
  for (auto c : cases) {
    Scene.ConeTable.Wire[2] = c.wire;
    // Starts from the opposite mark, so a frame that fails to set it cannot pass by chance.
    panel.solidChecked = !c.checked;
    r.Draw();
    EXPECT_EQ(panel.solidChecked, c.checked) << c.wire;
  }
  CurrentKind = kText;
  Scene.TextTable.Wire[2] = 1;
  panel.solidChecked = false;
  // The cone frames above recorded check mark calls, which have to go before the text is shown to
  // make none.
  log.Clear();
  r.Draw();
  EXPECT_FALSE(panel.solidChecked);
  EXPECT_TRUE(log.Only("Panel.SetSolidChecked").empty());
}

TEST_F(StoreTest, NothingWithoutSelectionOrWhileHeldBack) {
  // None of these numbers names a kind, so the frame must neither store nor touch the check mark.
  for (int32_t kind : {0, 10, -1}) {
    CurrentKind = kind;
    panel.solidChecked = true;
    r.Draw();
    EXPECT_TRUE(log.Only("Panel.SetSolidChecked").empty());
  }
  CurrentKind = kSphere;
  panel.heldBack = true;
  r.Draw();
  // The bars hold values that a store would write, so a scene still equal to an empty one proves
  // nothing was stored in any table.
  EXPECT_EQ(Scene, SceneRecord{});
  EXPECT_TRUE(log.Only("Panel.SetSolidChecked").empty());
  // Once the panel no longer holds back, the next frame stores the bars as they then stand,
  // without a new selection.
  panel.heldBack = false;
  r.Draw();
  EXPECT_EQ(Scene.SphereTable.Radius[2], 1.25f);
}

// The text is read with the panel's decimal separator and must be a number as a whole: "12.5"
// under a comma gives 0, not 12. Empty text and values beyond a float, such as 1e39, give 0 as
// well.
TEST_F(StoreTest, AngleText) {
  struct {
    const char* text;
    char sep;
    float angle;
  } cases[] = {{"12,5", ',', 12.5f}, {"12.5", ',', 0.0f}, {"-45", '.', -45.0f},
               {"abc", '.', 0.0f},   {"", '.', 0.0f},     {"1e39", '.', 0.0f}};
  CurrentKind = kSphere;
  for (auto c : cases) {
    panel.angel = c.text;
    panel.separator = c.sep;
    // A value no case expects, so that a 0 is known to have been written and not left over.
    Scene.SphereTable.Angle[2] = 99;
    r.Draw();
    EXPECT_EQ(Scene.SphereTable.Angle[2], c.angle) << c.text;
  }
}

TEST_F(StoreTest, SelectedSlotOutsideTheTableWritesNothing) {
  CurrentKind = kSphere;
  CurrentSlot = 51;
  r.Draw();
  CurrentSlot = -1;
  r.Draw();
  // Comparing the whole record also catches a write that went past the selected table into a
  // neighbouring one.
  EXPECT_EQ(Scene, SceneRecord{});
}

TEST_F(CxxxTest, Zoom) {
  r.InitGL();
  r.ZoomIn();
  // One step in multiplies the first extent by 0.9, -5 to -4.5, and builds the other three from it
  // with alternating signs.
  EXPECT_EQ(r.OrthoExtents, (std::array<double, 4>{-4.5, 4.5, -4.5, 4.5}));
  EXPECT_EQ(view.camera().ortho, r.OrthoExtents);
  for (int i = 1; i < 10; ++i) r.ZoomIn();
  // Ten steps in all: 5 times 0.9 to the tenth is about 1.743.
  EXPECT_NEAR(r.OrthoExtents[0], -1.743, 0.0005);
  EXPECT_EQ(r.OrthoExtents[1], -r.OrthoExtents[0]);

  r.OrthoExtents = {-5, 5, 5, -5};
  // The zoom starts from the camera's extents, not from the renderer's own copy, so the camera has
  // to be put back too.
  view.camera().ortho = r.OrthoExtents;
  for (int i = 0; i < 10; ++i) r.ZoomOut();
  EXPECT_NEAR(r.OrthoExtents[0], -12.97, 0.005);

  view.camera().ortho = {-5, 5, 5, -5};
  r.ZoomOut();
  r.ZoomIn();
  // A step out and a step in do not cancel: 5 times 1.1 times 0.9 is 4.95.
  EXPECT_NEAR(r.OrthoExtents[0], -4.95, 1e-6);
  // Each step is rounded to single precision before it is kept as a double, so the exact
  // comparison has to round the same way.
  EXPECT_EQ(r.OrthoExtents[0], static_cast<double>(static_cast<float>(-5.5f * 0.9)));
}

// In the perspective view the zoom narrows or widens the field of view so the picture
// scales as in the ortho views: the tangent of half the angle follows the first extent.
TEST_F(CxxxTest, ZoomScalesThePerspectivePictureAndLastsAcrossViews) {
  constexpr double kDeg = 3.14159265358979323846 / 180;
  auto halfTan = [&] { return std::tan(view.camera().fov / 2 * kDeg); };
  r.InitGL();
  r.Draw();
  EXPECT_EQ(view.camera().fov, 90);
  r.ZoomIn();
  r.Draw();
  // With the extent at 4.5 instead of 5 the tangent drops from 1 to 0.9, a field of view of about
  // 84 degrees.
  EXPECT_NEAR(halfTan(), std::tan(45 * kDeg) * 4.5 / 5, 1e-9);
  for (int i = 0; i < 4; ++i) r.ZoomIn();
  // Five steps in give 0.9 to the fifth, about 0.59. As the tangent of 45 degrees is 1, this ratio
  // is itself the expected tangent.
  const double zoomed = -r.OrthoExtents[0] / 5;
  r.Draw();
  EXPECT_NEAR(halfTan(), zoomed, 1e-9);
  int32_t top = 2, persp = 0;
  r.ViewS(top);
  // Going back to the perspective view sets the angle to 45, so the next frame has to work it out
  // again from the kept extents.
  r.ViewS(persp);
  r.Draw();
  EXPECT_NEAR(halfTan(), zoomed, 1e-9);
  for (int i = 0; i < 12; ++i) r.ZoomOut();
  r.Draw();
  // Twelve steps out bring the ratio to about 1.85 and the angle to about 123 degrees. Working
  // through the tangent keeps it below 180 however far one zooms out.
  EXPECT_GT(view.camera().fov, 90);
  EXPECT_LT(view.camera().fov, 180);
}

TEST_F(CxxxTest, ZoomReadsOnlyTheFirstExtent) {
  // The other three numbers fit no symmetric view, so any use of them would show in the SetOrtho
  // line.
  view.camera().ortho = {2, 100, -7, 3};
  log.Clear();
  r.ZoomOut();
  const double s = static_cast<float>(2 * 1.1);
  EXPECT_EQ(log.lines,
            (Lines{"Camera.GetOrtho()", "Camera.SetOrtho(" + fakes::Num(s) + "," + fakes::Num(-s) +
                                            "," + fakes::Num(s) + "," + fakes::Num(-s) + ")"}));
}

struct ViewCase {
  int32_t value;
  Lines middle;  // the calls between "Camera.NearPlane(1)" / "SetPerspective(false)" and ViewMode
};

TEST_F(CxxxTest, ViewSPresetViews) {
  // Views 2 and 4, 3 and 6, and 5 and 7 expect the same camera calls; only the status text and the
  // ViewMode number tell them apart. Values 1 and 8 have no preset, but still go through the
  // common calls before and after.
  const ViewCase cases[] = {
      {2,
       {"Panel.SetStatusText(\"Вид: С верху\")", "Camera.SetViewPoint(0,10,0)",
        "Camera.SetViewPoint(0,-40,0)", "SetViewPlane(1)"}},
      {3,
       {"Panel.SetStatusText(\"Вид: С переди\")", "Camera.SetViewPoint(0,0,10)",
        "SetViewPlane(2)"}},
      {4,
       {"Panel.SetStatusText(\"Вид: С низу\")", "Camera.SetViewPoint(0,10,0)",
        "Camera.SetViewPoint(0,-40,0)", "SetViewPlane(1)"}},
      {5,
       {"Panel.SetStatusText(\"Вид: С лева\")", "Camera.SetViewPoint(-10,0,0)", "SetViewPlane(4)"}},
      {6,
       {"Panel.SetStatusText(\"Вид: С зади\")", "Camera.SetViewPoint(0,0,10)", "SetViewPlane(2)"}},
      {7,
       {"Panel.SetStatusText(\"Вид: С права\")", "Camera.SetViewPoint(-10,0,0)",
        "SetViewPlane(4)"}},
      {1, {}},
      {8, {}},
  };
  for (const auto& c : cases) {
    log.Clear();
    int32_t v = c.value;
    r.ViewS(v);
    Lines want = {"ResetView()", "Camera.NearPlane(1)", "SetPerspective(false)"};
    Append(want, c.middle);
    Append(want,
           {"Camera.ViewMode(" + std::to_string(c.value) + ")", "CameraTool.Reset()", "Redraw()"});
    EXPECT_EQ(log.lines, want) << c.value;
    EXPECT_EQ(CurrentView, c.value);
  }
}

TEST_F(CxxxTest, ViewSPerspective) {
  // Extents of a zoomed view: they must be handed to the camera unchanged, so the zoom survives
  // the switch.
  r.OrthoExtents = {-4.5, 4.5, -4.5, 4.5};
  CurrentView = 3;
  int32_t v = 0;
  r.ViewS(v);
  EXPECT_EQ(
      log.lines,
      (Lines{"ResetView()", "Panel.SetStatusText(\"Вид: Перспектива\")", "Camera.FarPlane(100)",
             "Camera.NearPlane(1)", "Camera.FieldOfView(45)", "Camera.SetEye(-1,3,10)",
             "Camera.SetTarget(0,0,0)", "Camera.SetOrtho(-4.5,4.5,-4.5,4.5)",
             "SetPerspective(true)", "Camera.ViewMode(0)", "CameraTool.Reset()", "Redraw()"}));
  EXPECT_EQ(CurrentView, 0);
}

TEST_F(CxxxTest, ViewSRedrawDrawsWithTheNewView) {
  // Runs a real frame inside ViewS, at its Redraw call. As that call comes last, the frame already
  // sees the new mode, and its own near plane and field of view replace those ViewS set.
  view.onRedraw = [this] { r.Draw(); };
  int32_t v = 2;
  r.ViewS(v);
  EXPECT_EQ(view.camera().viewMode, 2);
  EXPECT_EQ(view.camera().fov, 90);  // the frame sets its own field of view again
  EXPECT_EQ(view.camera().nearPlane, 0.01);
}

TEST_F(CxxxTest, PanOnlyInPresetViews) {
  panel.values[PanelBar::HScroll6] = 5;
  panel.values[PanelBar::HScroll7] = -25;
  // The perspective view and the two numbers beside the presets: here not even a read of the
  // camera is allowed.
  for (int32_t v : {0, 1, 8}) {
    CurrentView = v;
    r.Pan();
    EXPECT_TRUE(log.lines.empty()) << v;
  }
  for (int32_t v = 2; v <= 7; ++v) {
    CurrentView = v;
    log.Clear();
    r.Pan();
    EXPECT_EQ(log.lines, (Lines{"Camera.PanView(0.5,-2.5)"})) << v;
  }
}

TEST_F(CxxxTest, KeyDownEscOnly) {
  for (int16_t key : {37, 38, 39, 40, 13, 65}) {
    r.KeyDown(key, 1);
  }
  EXPECT_EQ(panel.unloads, 0);
  int16_t esc = 27;
  r.KeyDown(esc, 0);
  EXPECT_EQ(panel.unloads, 1);
}

// The dialog's components are stored as hundredths, so 255 becomes 2.55 and 128 becomes 1.28, not
// fractions of 255. Text takes the packed number instead: 33023 is 255 + 128 * 256, the same
// colour.
TEST_F(CxxxTest, SetColor) {
  panel.color = ColorChoice{255, 128, 0, 33023};
  CurrentKind = 0;
  r.SetColor();
  // The dialog opens even with no kind selected; its answer is then dropped.
  EXPECT_EQ(panel.colorDialogs, 1);
  EXPECT_EQ(Scene, SceneRecord{});

  CurrentKind = kSphere;
  CurrentSlot = 3;
  r.SetColor();
  EXPECT_EQ(Scene.SphereTable.Red[3], 2.55f);
  EXPECT_EQ(Scene.SphereTable.Green[3], 1.28f);
  EXPECT_EQ(Scene.SphereTable.Blue[3], 0.0f);

  for (int32_t kind : {kCone, kCube, kBox, kCylinder, kIcosahedron, kTetrahedron, kTorus}) {
    CurrentKind = kind;
    r.SetColor();
  }
  EXPECT_EQ(Scene.ConeTable.Red[3], 2.55f);
  EXPECT_EQ(Scene.ConeTable.Blue[3], 0.0f);
  EXPECT_EQ(Scene.TorusTable.Green[3], 1.28f);
  EXPECT_EQ(Scene.TetrahedronTable.Red[3], 2.55f);

  CurrentKind = kText;
  r.SetColor();
  EXPECT_EQ(Scene.TextTable.TextColor[3], 33023);
  // One call without a kind, one for the sphere, seven in the loop and one for the text.
  EXPECT_EQ(panel.colorDialogs, 10);
}

// Each table hands out its own slots, so the second sphere goes to slot 1 while the first torus
// gets slot 0. After two texts the slot is still expected to be 0.
TEST_F(CxxxTest, AddOperationsSelectTheSlot) {
  r.DrawСферы(0, 0, 0, 1);
  EXPECT_EQ(CurrentSlot, 0);
  r.DrawСферы(0, 0, 0, 1);
  EXPECT_EQ(CurrentSlot, 1);
  r.DrawTorus();
  EXPECT_EQ(CurrentSlot, 0);
  EXPECT_EQ(Scene.TorusTable.Rings[0], 4);
  r.DrawКоробки(1, 2, 3, 4, 5, 6);
  EXPECT_EQ(Scene.BoxTable.Depth[0], 6.0f);
  r.DrawТекст();
  r.DrawТекст();
  EXPECT_EQ(CurrentSlot, 0);
  // Adding selects a slot but no kind, so a following frame does not store the panel's bars over
  // the new object.
  EXPECT_EQ(CurrentKind, 0);
}

// The imported model as the frame draws it.
TEST_F(CxxxTest, ModelDrawnBetweenTheStoreAndTheTables) {
  // Rows 0 to 2 form a strip that row 3 ends, rows 4 to 6 a fan that row 7 ends. The ending rows
  // are not drawn, and each group's colour carries the index of its first row, 0 and 4.
  const double flags[] = {0, 0, 0, 1, 2, 2, 2, 1};
  ModelRows.assign(8 + 101, ModelRow{});
  for (int i = 0; i < 8; ++i) ModelRows[i] = ModelRow{{flags[i], double(i), 0.5, -1}};
  // ModelCount is the index of the last row, not the number of rows: 7 for these eight.
  ModelCount = 7;
  ++ModelGeneration;
  // Gives the frame one table object, whose PushMatrix must come right after the model.
  Scene.CubeTable.Size[0] = 1;
  ModelLoaded = kTrue;
  Lines frame = Frame();
  // Five lines of camera set-up (no grid before InitGL), then the model.
  ASSERT_GE(frame.size(), 10u);
  EXPECT_EQ(frame[4], "Camera.SetEye(-1,3,10)");
  EXPECT_EQ(
      Lines(frame.begin() + 5, frame.begin() + 9),
      (Lines{"Color3f(0,1,2)", "DrawVertices(GL_TRIANGLE_STRIP,3,{0,0.5,-1,1,0.5,-1,2,0.5,-1})",
             "Color3f(4,40,2)", "DrawVertices(GL_TRIANGLE_FAN,3,{4,0.5,-1,5,0.5,-1,6,0.5,-1})"}));
  EXPECT_EQ(frame[9], "PushMatrix()");

  ModelLoaded = 1;  // only True (-1) draws the model
  frame = Frame();
  EXPECT_TRUE(log.Only("DrawVertices").empty());
}

TEST_F(CxxxTest, ModelPreparedOncePerLoad) {
  ModelRows.assign(101, ModelRow{});
  // A count of 0 still means one row, row 0, so a strip of one point is drawn.
  ModelCount = 0;
  ++ModelGeneration;
  ModelLoaded = kTrue;
  Frame();
  EXPECT_EQ(log.Only("DrawVertices"), (Lines{"DrawVertices(GL_TRIANGLE_STRIP,1,{0,0,0})"}));
  // The rows are grouped again only when a load announces new ones (the groups keep
  // their rows, whose points they draw).
  ModelRows[0].Values[0] = 2;
  ModelRows[0].Values[1] = 9;
  Frame();
  EXPECT_EQ(log.Only("DrawVertices"), (Lines{"DrawVertices(GL_TRIANGLE_STRIP,1,{9,0,0})"}));
  ++ModelGeneration;
  Frame();
  EXPECT_EQ(log.Only("DrawVertices"), (Lines{"DrawVertices(GL_TRIANGLE_FAN,1,{9,0,0})"}));
}

TEST_F(CxxxTest, RowsReplacedWithoutANewGenerationAreGroupedAgain) {
  ModelRows.assign(101, ModelRow{});
  ModelRows[0] = ModelRow{{0, 1, 2, 3}};
  ModelCount = 0;
  ++ModelGeneration;
  ModelLoaded = kTrue;
  Frame();
  EXPECT_EQ(log.Only("DrawVertices"), (Lines{"DrawVertices(GL_TRIANGLE_STRIP,1,{1,2,3})"}));
  // Other rows, in other memory, with no new generation: the old groups would point into
  // freed rows.
  std::vector<ModelRow> other(205, ModelRow{});
  other[0] = ModelRow{{2, 4, 5, 6}};
  other[1] = ModelRow{{2, 7, 8, 9}};
  // The move hands over the other vector's memory, allocated while the old rows were alive, so
  // address, size and count all change while the generation does not. The renderer has to notice
  // by one of these.
  ModelRows = std::move(other);
  ModelCount = 1;
  Frame();
  EXPECT_EQ(log.Only("DrawVertices"), (Lines{"DrawVertices(GL_TRIANGLE_FAN,2,{4,5,6,7,8,9})"}));
}

// The per-vertex drawing the groups stand for, recorded as the lines DrawVertices gives:
// begin, a colour (the last one set before a vertex or before the end), the vertices. An
// empty fan draws nothing; of the empty fans after the last group with vertices, the
// colour of the last stays current.
Lines PerVertexReference(const std::vector<ModelRow>& rows, int32_t count) {
  Lines out;
  auto vtx = [&](std::string& s, const ModelRow& r, int& n) {
    // The counter serves twice: it is 0 only before the first vertex, which gets no comma, and it
    // ends as the number of vertices.
    s += (n++ ? "," : "") + fakes::Num(float(r.Values[1])) + "," + fakes::Num(float(r.Values[2])) +
         "," + fakes::Num(float(r.Values[3]));
  };
  int32_t i = 0, j = 0;
  std::string trailing;
  while (i <= count) {
    std::string verts;
    int n = 0;
    std::string mode, colour;
    if (rows[i].Values[0] == 0) {
      mode = "GL_TRIANGLE_STRIP";
      colour = "Color3f(" + fakes::Num(float(i)) + ",1,2)";
      for (j = i; j <= count && rows[j].Values[0] == 0; ++j) vtx(verts, rows[j], n);
    } else {
      mode = "GL_TRIANGLE_FAN";
      for (j = i; j <= count; ++j) {
        // Set before the flag is tested, so a fan that ends on its very first row still leaves its
        // colour behind.
        colour = "Color3f(" + fakes::Num(float(i)) + ",40,2)";
        if (rows[j].Values[0] != 2) break;
        vtx(verts, rows[j], n);
      }
    }
    // The row that ended the group is skipped whatever its flag. With flags 0, 2, 2 the strip is
    // row 0, row 1 is used up as its end, and the fan starts at row 2.
    i = j + 1;
    // Only a fan can be empty, since a strip is entered on a row that belongs to it.
    if (n == 0) {
      trailing = colour;
      continue;
    }
    trailing.clear();
    out.push_back(colour);
    out.push_back("DrawVertices(" + mode + "," + std::to_string(n) + ",{" + verts + "})");
  }
  if (!trailing.empty()) out.push_back(trailing);
  return out;
}

TEST_F(CxxxTest, ModelGroupsGiveThePerVertexPicture) {
  // A fixed seed, so a round that fails gives the same rows on the next run.
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    const int32_t count = static_cast<int32_t>(rng() % 40);
    ModelRows.assign(count + 101, ModelRow{});
    for (int32_t i = 0; i <= count; ++i) {
      // Strip and fan rows are twice as likely as each of the two ending flags, so groups of
      // several rows occur. 3.5 checks that any flag other than 0 and 2 ends a group, not just 1.
      const double flag = std::array{0.0, 0.0, 2.0, 2.0, 1.0, 3.5}[rng() % 6];
      // Eighths are exact in a float, and the second coordinate is the row's index, so a differing
      // line shows which row went astray.
      ModelRows[i] = ModelRow{{flag, double(rng() % 100) / 8, double(i), -0.25}};
    }
    ModelCount = count;
    ++ModelGeneration;
    log.Clear();
    // Called directly rather than through Draw, so the log holds the model's lines alone and can
    // be compared whole.
    r.LoadedModel();
    EXPECT_EQ(log.lines, PerVertexReference(ModelRows, count)) << "round " << round;
  }
}

}  // namespace
}  // namespace orvel
