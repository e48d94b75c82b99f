// The scene most picture tests draw: one sphere of radius 2 at the origin, at scale 1, in
// the given colour (each part 0 to 1).
#pragma once

#include "scene/Scene.h"

namespace orvel::fakes {

inline SceneRecord SphereSceneRecord(float red, float green, float blue) {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  auto& t = s.SphereTable;
  t.Radius[0] = 2;
  t.Red[0] = red;
  t.Green[0] = green;
  t.Blue[0] = blue;
  t.ScaleX[0] = t.ScaleY[0] = t.ScaleZ[0] = 1;
  return s;
}

}  // namespace orvel::fakes
