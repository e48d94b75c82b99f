// Add, Delete and New on the scene record.
#include <gtest/gtest.h>

#include "scene/SceneOps.h"
#include "scene/SharedState.h"

using namespace orvel;
using namespace orvel::ops;

TEST(SceneOps, AddsStoreTheirValuesInTheFirstFreeSlot) {
  SceneRecord s;
  s.ConeTable.BaseRadius[0] = 1;
  // A cone slot is judged by its base radius alone, so the old height does not keep slot 1 in use;
  // the add replaces it with 0.1.
  s.ConeTable.Height[1] = 9;  // slot 1 free: its marker is 0
  EXPECT_EQ(DrawКонусы(s, 1, 2, 3, 0.5f, 0.1f), 1);
  EXPECT_EQ(s.ConeTable.BaseRadius[1], 0.5f);
  EXPECT_EQ(s.ConeTable.Height[1], 0.1f);
  EXPECT_EQ(s.ConeTable.Z[1], 3.0f);
  EXPECT_EQ(s.ConeTable.Red[1], 1.0f);
  EXPECT_EQ(s.ConeTable.Green[1], 0.3f);
  EXPECT_EQ(s.ConeTable.Blue[1], 0.3f);

  EXPECT_EQ(DrawСферы(s, 0, 0, -2, 3), 0);
  EXPECT_EQ(s.SphereTable.Z[0], -2.0f);
  EXPECT_EQ(s.SphereTable.Radius[0], 3.0f);
  EXPECT_EQ(DrawЦилиндры(s, 0, 0, 0, 1, 2, 3), 0);
  EXPECT_EQ(s.CylinderTable.TopRadius[0], 2.0f);
  EXPECT_EQ(DrawКоробки(s, 0, 0, 0, 1, 2, 3), 0);
  EXPECT_EQ(s.BoxTable.Depth[0], 3.0f);
  EXPECT_EQ(DrawIcosahedrons(s, 0, 0, 0, 1), 0);
  EXPECT_EQ(DrawTetrahedrons(s, 0, 0, 0, 1), 0);
  EXPECT_EQ(DrawКубы(s, 0, 0, 0, 1), 0);
  // No add writes scale, axis or angle.
  EXPECT_EQ(s.CubeTable.ScaleX[0], 0.0f);
  EXPECT_EQ(s.CubeTable.Angle[0], 0.0f);
}

TEST(SceneOps, WireIsClearedByEveryAddButTheTorusAndText) {
  SceneRecord s;
  // Set beforehand to see which adds write the field: the sphere add puts it to 0, while the torus
  // and text adds leave the 1.
  s.SphereTable.Wire[0] = 1;
  s.TorusTable.Wire[0] = 1;
  s.TextTable.Wire[0] = 1;
  DrawСферы(s, 0, 0, 0, 1);
  DrawTorus(s);
  DrawТекст(s);
  EXPECT_EQ(s.SphereTable.Wire[0], 0);
  EXPECT_EQ(s.TorusTable.Wire[0], 1);
  EXPECT_EQ(s.TorusTable.Rings[0], 4);
  EXPECT_EQ(s.TorusTable.Sides[0], 4.0f);
  EXPECT_EQ(s.TorusTable.OuterRadius[0], 2.0f);
  EXPECT_EQ(s.TorusTable.Red[0], 1.0f);
  EXPECT_EQ(s.TextTable.Wire[0], 1);
}

TEST(SceneOps, TextAddStoresOnlyTheColourSoTheSlotStaysFree) {
  SceneRecord s;
  // Height is the marker of a text slot and the add leaves it at 0, so the slot counts as used
  // only once a height is stored.
  EXPECT_EQ(DrawТекст(s), 0);
  EXPECT_EQ(s.TextTable.TextColor[0], 3);
  EXPECT_EQ(s.TextTable.Height[0], 0.0f);
  EXPECT_EQ(DrawТекст(s), 0);  // two adds before a frame take the same slot
}

TEST(SceneOps, ZeroRadiusSphereLeavesItsSlotFree) {
  SceneRecord s;
  // The radius is itself the marker, so a sphere stored with radius 0 looks like a free slot and
  // the next add takes it.
  EXPECT_EQ(DrawСферы(s, 0, 0, 0, 0), 0);
  EXPECT_EQ(DrawСферы(s, 0, 0, 0, 1), 0);
}

TEST(SceneOps, SlotElevenIsTheOverflowThatIsOverwritten) {
  SceneRecord s;
  // These adds fill slots 0 to 10. The next goes to slot 11 and so does the one after it,
  // replacing what is there; slot 12 is not reached.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(DrawСферы(s, 0, 0, 0, 1), i);
  EXPECT_EQ(DrawСферы(s, 0, 0, 5, 1), 11);
  EXPECT_EQ(DrawСферы(s, 0, 0, 6, 2), 11);
  EXPECT_EQ(s.SphereTable.Z[11], 6.0f);
  EXPECT_EQ(s.SphereTable.Radius[12], 0.0f);
  // A negative marker counts as in use.
  SceneRecord t;
  t.CubeTable.Size[0] = -1;
  EXPECT_EQ(DrawКубы(t, 0, 0, 0, 1), 1);
}

TEST(SceneOps, DeleteClosesTheGapWithEveryField) {
  SceneRecord s;
  const float colours[] = {0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 3; ++i) {
    DrawСферы(s, static_cast<float>(i), 0, 0, i + 1);
    // Colour and wire are set after the add, which writes its own values to them.
    s.SphereTable.Red[i] = colours[i];
    s.SphereTable.Wire[i] = static_cast<int16_t>(i % 2);
  }
  int32_t kind = kSphere;
  // Slots 1 and 2 move down by one with their fields: slot 0 now has radius 2, red 0.2 and wire 1,
  // slot 1 has X 2 and red 0.3, and the marker of slot 2 becomes 0. Success also resets the
  // caller's kind to 0.
  ASSERT_TRUE(DeleteObject(s, kind, 0));
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(s.SphereTable.Radius[0], 2.0f);
  EXPECT_EQ(s.SphereTable.Red[0], 0.2f);
  EXPECT_EQ(s.SphereTable.Wire[0], 1);
  EXPECT_EQ(s.SphereTable.X[1], 2.0f);
  EXPECT_EQ(s.SphereTable.Red[1], 0.3f);
  EXPECT_EQ(s.SphereTable.Wire[1], 0);
  EXPECT_EQ(s.SphereTable.Radius[2], 0.0f);
  EXPECT_EQ(s.SphereTable.Radius[50], 0.0f);
}

TEST(SceneOps, DeletingTheTopmostObjectOnlyFreesIt) {
  SceneRecord s;
  DrawКубы(s, 0, 0, 0, 1);
  DrawКубы(s, 4, 0, 0, 2);
  int32_t kind = kCube;
  DeleteObject(s, kind, 1);
  EXPECT_EQ(s.CubeTable.Size[1], 0.0f);
  EXPECT_EQ(s.CubeTable.X[1], 4.0f);  // the free slot keeps its other fields
  EXPECT_EQ(s.CubeTable.Size[0], 1.0f);
}

TEST(SceneOps, DeletingATorusClearsRingsAndSides) {
  SceneRecord s;
  DrawTorus(s);
  DrawTorus(s);
  int32_t kind = kTorus;
  DeleteObject(s, kind, 1);
  EXPECT_EQ(s.TorusTable.Rings[1], 0);
  EXPECT_EQ(s.TorusTable.Sides[1], 0.0f);
  EXPECT_EQ(DrawTorus(s), 1);
}

TEST(SceneOps, DeletedLastTextKeepsItsCharacters) {
  SceneRecord s;
  s.TextTable.Height[0] = 1;
  s.TextTable.Text[0] = "abc";
  int32_t kind = kText;
  DeleteObject(s, kind, 0);
  EXPECT_EQ(s.TextTable.Height[0], 0.0f);
  EXPECT_EQ(s.TextTable.Text[0], "abc");
}

TEST(SceneOps, DeleteWithNothingSelectedChangesNothing) {
  SceneRecord s;
  DrawСферы(s, 0, 0, 0, 1);
  const SceneRecord before = s;
  int32_t kind = kNoKind;
  EXPECT_FALSE(DeleteObject(s, kind, 0));
  EXPECT_EQ(s, before);
  // A number that names no object kind is refused too, and kind stays as it was, whereas a
  // successful delete resets it to 0.
  kind = 12;
  EXPECT_FALSE(DeleteObject(s, kind, 0));
  EXPECT_EQ(kind, 12);
}

TEST(SceneOps, DeleteAtTheLastSlotDoesNotReadPastTheTable) {
  SceneRecord s;
  // Written directly because adds stop at slot 11. Closing the gap must not look for a slot 51.
  s.SphereTable.Radius[50] = 1;
  int32_t kind = kSphere;
  ASSERT_TRUE(DeleteObject(s, kind, 50));
  EXPECT_EQ(s.SphereTable.Radius[50], 0.0f);
}

TEST(SceneOps, NewKeepsColoursTextColourAndWire) {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  DrawTorus(s);
  s.TorusTable.Wire[0] = 1;
  s.TorusTable.Red[0] = 0.5f;
  s.TextTable.Text[3] = "x";
  s.TextTable.TextColor[3] = 255;
  s.TextTable.Height[3] = 2;
  s.BoxTable.Width[7] = 1;
  int16_t open = -1;
  int32_t kind = kTorus;
  // Clearing the markers frees the slots, and the texts are emptied. The open flag goes back to 0,
  // so the next Save needs a name.
  NewScene(s, open, kind);
  EXPECT_EQ(open, 0);
  EXPECT_EQ(kind, 0);
  EXPECT_EQ(s.Signature[0], 'Z');
  EXPECT_EQ(s.TorusTable.Rings[0], 0);
  EXPECT_EQ(s.TorusTable.Wire[0], 1);
  EXPECT_EQ(s.TorusTable.Red[0], 0.5f);
  EXPECT_EQ(s.TextTable.Text[3], "");
  EXPECT_EQ(s.TextTable.TextColor[3], 255);
  EXPECT_EQ(s.TextTable.Height[3], 0.0f);
  EXPECT_EQ(s.BoxTable.Width[7], 0.0f);
  // The torus added after New comes up wireframe in the add's colour.
  EXPECT_EQ(DrawTorus(s), 0);
  EXPECT_EQ(s.TorusTable.Wire[0], 1);
  EXPECT_EQ(s.TorusTable.Red[0], 1.0f);
}

// Scene, CurrentKind and SceneFileOpen are globals, so without a reset a value left by one test
// would be seen by the next one in the same process.
TEST(SharedState, ResetRestoresStartValues) {
  Scene.SphereTable.Radius[0] = 1;
  CurrentKind = 3;
  SceneFileOpen = -1;
  ResetSharedState();
  EXPECT_EQ(Scene, SceneRecord{});
  EXPECT_EQ(CurrentKind, 0);
  EXPECT_EQ(SceneFileOpen, 0);
}
