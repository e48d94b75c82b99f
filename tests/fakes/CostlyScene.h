// The scene that costs a picture the most: every torus slot in use, each asking for the
// most subdivisions a scene file can hold. The tube (2.5) is thicker than the ring is wide
// (2), so the tori cover the centre of the picture. Blue, about the origin.
#pragma once

#include "scene/Scene.h"

namespace orvel::testing {

inline SceneRecord CostlyTori() {
  SceneRecord s;
  s.Signature = {'Z', 'V', 'N'};
  auto& t = s.TorusTable;
  for (int i = 0; i < kSlots; ++i) {
    t.InnerRadius[i] = 2.5f;
    t.OuterRadius[i] = 2;
    t.Sides[i] = 3e38f;
    t.Rings[i] = 2147483647;
    t.ScaleX[i] = t.ScaleY[i] = t.ScaleZ[i] = 1;
    t.Blue[i] = 1;
  }
  return s;
}

}  // namespace orvel::testing
