// The screensaver renderer's set-up and frame, through the recording view and GL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "saver/CXXX.h"
#include "saver/mConstants.h"
#include "scene/SharedState.h"
#include "tests/fakes/Recording.h"
#include "tests/fakes/SetUpLines.h"

using namespace orvel;
using orvel::fakes::CallLog;
using Lines = std::vector<std::string>;
namespace mc = orvel::saver::mConstants;

// Drives a CXXX over a recording view that writes each view, camera and GL call as one text line
// into log, so the tests compare what was called, with which numbers and in which order, and need
// no display. The members are built from top to bottom and each takes a reference to the one
// before, so log must stay above view and view above r. Scene and the mc globals are shared by the
// whole process; they are reset before and after each test so that no table entry or spin value
// reaches the next one.
class SaverRenderer : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSharedState();
    mc::ResetGlobals();
  }
  void TearDown() override {
    ResetSharedState();
    mc::ResetGlobals();
  }
  CallLog log;
  fakes::RecordingLumen view{log};
  saver::CXXX r{view};

  // A frame's lines after the credit text and its pop.
  Lines TableLines() {
    // The credit text opens a frame and its line names font 7. A caller therefore sets
    // view.nextFont to 7, runs InitGL and clears the log before Draw; otherwise the set-up lines
    // or another font number would stand in the compared head.
    Lines all = log.lines;
    const Lines head = {"CameraTool.Apply()",
                        "Camera.FarPlane(100)",
                        "Camera.NearPlane(0.01)",
                        "Camera.FieldOfView(45)",
                        "PushMatrix()",
                        "DrawText3D(7,\"]ZVN[TWiST\",4,-2.5,0,0.2,16777215)",
                        "PopMatrix()"};
    EXPECT_GE(all.size(), head.size());
    EXPECT_EQ(Lines(all.begin(), all.begin() + head.size()), head);
    return Lines(all.begin() + head.size(), all.end());
  }
};

TEST_F(SaverRenderer, CreationSetsTheOrthoExtents) {
  EXPECT_EQ(r.OrthoExtents, (std::array<double, 4>{-5, 5, 5, -5}));
  EXPECT_EQ(r.FontBase, 0);
  // Construction makes no call on the view, so a renderer can be created before the view has its
  // graphics.
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(SaverRenderer, InitSelectsSmoothShading) {
  r.Init();
  EXPECT_EQ(log.lines, Lines{"ShadeModel(GL_SMOOTH)"});
}

TEST_F(SaverRenderer, InitGLInOrderWithFlatWhiteFontBeforeTheProjection) {
  // Two different numbers show where each value goes: 42 must turn up as the first argument of
  // CreateOutlineFont, 7 must end in FontBase.
  view.nextFont = 7;
  view.deviceContext = 42;
  r.InitGL();
  const Lines expected = orvel::fakes::Joined({
      orvel::fakes::ClearLightAndCameraLines(),
      {
          "Enable(GL_DEPTH_TEST)",
          "Enable(GL_COLOR_MATERIAL)",
          "DeviceContext()",
          "CreateOutlineFont(42,\"Comic Sans MS\",0,0,0,16777215,0)",
          "SetPerspective(false)",
          "CameraTool.Active(0)",
          "SetViewPlane(1)",
      },
      orvel::fakes::ViewDefaultsLines(),
  });
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(r.FontBase, 7);
  EXPECT_TRUE(log.Only("Material").empty());
}

TEST_F(SaverRenderer, EmptySceneDrawsOnlyTheCreditText) {
  view.nextFont = 7;
  r.InitGL();
  log.Clear();
  r.Draw();
  EXPECT_TRUE(TableLines().empty());
  EXPECT_TRUE(log.Only("DrawGrid").empty());
  EXPECT_TRUE(log.Only("Camera.SetEye").empty());
}

// The angle is advanced before the objects are drawn: from 0 with speed 2 the first frame turns by
// 2 and the second by 4. The spin is the first matrix call after each PushMatrix, and as GL
// applies the last call to the vertices first, it turns the object after its own rotation, scale
// and move.
TEST_F(SaverRenderer, SpinIsTheOutermostTurnOfEveryObject) {
  view.nextFont = 7;
  r.InitGL();
  mc::SpinZ = 1;
  mc::SpinSpeed = 2;

  auto& sp = Scene.SphereTable;
  sp.Radius[0] = 1.5f, sp.Red[0] = 1, sp.Green[0] = 0.5f, sp.Blue[0] = 0.25f;
  sp.X[0] = 1, sp.Y[0] = 2, sp.Z[0] = 3, sp.ScaleX[0] = sp.ScaleY[0] = sp.ScaleZ[0] = 1;
  sp.AxisX[0] = 1, sp.Angle[0] = 30;
  auto& tx = Scene.TextTable;
  // Position and scale differ on purpose. Translated gets 2, 9, 8, while the three numbers before
  // the height in DrawText3D are the scales 2, 2, 2. Since Scalef comes before Translated, the
  // position is scaled as well: x = 2 ends up at 4.
  tx.Height[0] = 0.5f, tx.Text[0] = "Привет", tx.X[0] = 2, tx.Y[0] = 9, tx.Z[0] = 8;
  tx.TextColor[0] = 255, tx.ScaleX[0] = tx.ScaleY[0] = tx.ScaleZ[0] = 2;

  log.Clear();
  r.Draw();
  const Lines expected = {
      "PushMatrix()",        "Rotatef(2,0,0,1)",       "Rotatef(0,0,0,0)",
      "Scalef(2,2,2)",       "Translated(2,9,8)",      "DrawText3D(7,\"Привет\",2,2,2,0.5,255)",
      "PopMatrix()",         "PushMatrix()",           "Rotatef(2,0,0,1)",
      "Color3d(1,0.5,0.25)", "Rotatef(30,1,0,0)",      "Scalef(1,1,1)",
      "Translated(1,2,3)",   "SolidSphere(1.5,20,20)", "PopMatrix()",
  };
  EXPECT_EQ(TableLines(), expected);
  EXPECT_EQ(mc::SpinAngle, 2.0f);

  log.Clear();
  r.Draw();
  const Lines lines = TableLines();
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines[1], "Rotatef(4,0,0,1)");
}

TEST_F(SaverRenderer, TablesInOrderWithSizesAndTwentySubdivisions) {
  view.nextFont = 3;
  // The tables are different types with the same colour and wire fields, hence the generic
  // parameter.
  auto one = [](auto& t, float red, float green, float blue, int16_t wire) {
    t.Red[0] = red, t.Green[0] = green, t.Blue[0] = blue, t.Wire[0] = wire;
  };
  auto& s = Scene;
  s.TextTable.Height[0] = 1, s.TextTable.Text[0] = "t", s.TextTable.TextColor[0] = 16777215;
  s.SphereTable.Radius[0] = 1, one(s.SphereTable, 1, 0, 0, 1);
  s.IcosahedronTable.Size[0] = 2, one(s.IcosahedronTable, 0, 1, 0, 0);
  s.TetrahedronTable.Size[0] = 0.5f, one(s.TetrahedronTable, 0, 0, 1, 1);
  s.ConeTable.BaseRadius[0] = 1, s.ConeTable.Height[0] = 2, one(s.ConeTable, 1, 1, 0, 0);
  s.BoxTable.Width[0] = 1, s.BoxTable.Height[0] = 2, s.BoxTable.Depth[0] = 3;
  one(s.BoxTable, 0, 1, 1, 1);
  // Sides is a float and is rounded half to even for the call: 2.5 gives 2 here, and 3.5 gives 4
  // in the wire test below. The call takes inner radius, outer radius, sides, rings, which is not
  // the order in which the fields are set here.
  s.TorusTable.Rings[0] = 12, s.TorusTable.Sides[0] = 2.5f, s.TorusTable.InnerRadius[0] = 0.25f;
  s.TorusTable.OuterRadius[0] = 1, one(s.TorusTable, 1, 0, 1, 0);
  s.CubeTable.Size[0] = 1.25f, one(s.CubeTable, 0.5f, 0.5f, 0.5f, 1);
  s.CylinderTable.BaseRadius[0] = 1, s.CylinderTable.TopRadius[0] = 0.5f;
  s.CylinderTable.Height[0] = 3, one(s.CylinderTable, 0.25f, 0.25f, 0.25f, 0);

  r.InitGL();
  log.Clear();
  r.Draw();
  // With matrix, colour and camera lines left out, one line per drawn object remains, which makes
  // the table order visible.
  const Lines prims = log.Without({"PushMatrix", "PopMatrix", "Rotatef", "Scalef", "Translated",
                                   "Color3d", "CameraTool", "Camera."});
  const Lines expected = {
      "DrawText3D(3,\"]ZVN[TWiST\",4,-2.5,0,0.2,16777215)",
      "DrawText3D(3,\"t\",0,0,0,1,16777215)",
      "WireSphere(1,20,20)",
      "SolidIcosahedron(2)",
      "WireTetrahedron(0.5)",
      "SolidCone(1,2,20,20)",
      "SolidBox(1,2,3)",
      "SolidTorus(0.25,1,2,12)",
      "WireCube(1.25)",
      "SolidCylinder(1,0.5,3,20,20)",
  };
  EXPECT_EQ(prims, expected);
  EXPECT_EQ(log.Only("Color3d").size(), 8u);  // every table but the text table
  // One pair for the credit text and one for each of the nine filled tables.
  EXPECT_EQ(log.Only("PushMatrix").size(), 10u);
  EXPECT_EQ(log.Only("PopMatrix").size(), 10u);
}

TEST_F(SaverRenderer, WireVariantsAndBoxAlwaysSolid) {
  auto& s = Scene;
  s.ConeTable.BaseRadius[0] = 1, s.ConeTable.Height[0] = 1, s.ConeTable.Wire[0] = 1;
  // Any value but zero means wire, so -1 counts too.
  s.IcosahedronTable.Size[0] = 3, s.IcosahedronTable.Wire[0] = -1;
  s.TetrahedronTable.Size[0] = 4;
  s.SphereTable.Radius[0] = 2;
  s.CubeTable.Size[0] = 1;
  s.TorusTable.Rings[0] = 5, s.TorusTable.Sides[0] = 3.5f, s.TorusTable.Wire[0] = 1;
  s.CylinderTable.BaseRadius[0] = 1, s.CylinderTable.Wire[0] = 1;
  // A width alone is enough for a box to be drawn, with height and depth 0. Slot 0 asks for solid
  // and slot 1 for wire, yet both must come out as SolidBox.
  s.BoxTable.Width[0] = 1, s.BoxTable.Wire[0] = 0;
  s.BoxTable.Width[1] = 2, s.BoxTable.Wire[1] = 1;
  r.Draw();
  EXPECT_TRUE(log.Contains("WireCone(1,1,20,20)"));
  EXPECT_TRUE(log.Contains("WireIcosahedron(3)"));
  EXPECT_TRUE(log.Contains("SolidTetrahedron(4)"));
  EXPECT_TRUE(log.Contains("SolidSphere(2,20,20)"));
  EXPECT_TRUE(log.Contains("SolidCube(1)"));
  EXPECT_TRUE(log.Contains("WireTorus(0,0,4,5)"));
  EXPECT_TRUE(log.Contains("WireCylinder(1,0,0,20,20)"));
  EXPECT_EQ(log.Only("SolidBox"), (Lines{"SolidBox(1,0,0)", "SolidBox(2,0,0)"}));
}

TEST_F(SaverRenderer, SlotElevenAndSlotsAboveAGapAreNeverDrawn) {
  auto& sp = Scene.SphereTable;
  // Each radius is the slot number plus one, so the number in a call tells the slot: the last
  // sphere drawn has radius 11 and is slot 10, while slot 11 with radius 12 is left out.
  for (int i = 0; i < 12; ++i) sp.Radius[i] = static_cast<float>(i + 1);
  auto& cu = Scene.CubeTable;
  cu.Size[0] = 1, cu.Size[2] = 3;  // slot 1 free: slot 2 hidden
  r.Draw();
  const Lines spheres = log.Only("SolidSphere");
  ASSERT_EQ(spheres.size(), 11u);
  EXPECT_EQ(spheres.back(), "SolidSphere(11,20,20)");
  EXPECT_FALSE(log.Contains("SolidSphere(12,20,20)"));
  EXPECT_EQ(log.Only("SolidCube"), Lines{"SolidCube(1)"});
}

TEST_F(SaverRenderer, SpinResetsThroughTheFrameAt300000) {
  mc::SpinSpeed = 1;
  // One step below the limit: the first frame reaches 299999, the second would reach 300000 and
  // leaves 0, and the third turns by 1. Whole numbers of this size are exact in a float, so the
  // equal comparisons hold. The angle advances although no axis is set yet.
  mc::SpinAngle = 299998;
  r.Draw();
  EXPECT_EQ(mc::SpinAngle, 299999.0f);
  r.Draw();
  EXPECT_EQ(mc::SpinAngle, 0.0f);
  Scene.CubeTable.Size[0] = 1;
  mc::SpinX = 1;
  log.Clear();
  r.Draw();
  EXPECT_EQ(log.Only("Rotatef").front(), "Rotatef(1,1,0,0)");
}

TEST_F(SaverRenderer, StandingStillWithoutSettings) {
  Scene.CubeTable.Size[0] = 1;
  r.Draw();
  r.Draw();
  EXPECT_EQ(mc::SpinAngle, 0.0f);
  // The spin call is made even when nothing turns, with angle and axis all zero.
  EXPECT_EQ(log.Only("Rotatef").front(), "Rotatef(0,0,0,0)");
}
