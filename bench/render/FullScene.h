// The benchmarks' full scene: all 99 slots in use (11 of each kind), every object at
// scale 1 in view of the design camera, some in wire form.
#pragma once

#include <string>

#include "scene/Scene.h"
#include "scene/SceneOps.h"

namespace orvel::bench {

inline constexpr int kPerKind = 11;

// Slots 0..10 of every table at scale 1, kind by kind in rows (the texts on the diagonal
// where the renderer puts them, at (X, X, X)), each in view of the design camera.
inline SceneRecord FullScene() {
  SceneRecord s{};
  for (int i = 0; i < kPerKind; ++i) {
    const float x = -11.0f + 2.2f * float(i);
    ops::DrawСферы(s, x, -6, 0, 1);
    s.SphereTable.Radius[i] = 0.6f;
    ops::DrawКонусы(s, x, -4.5f, 0, 0.5f, 1);
    ops::DrawКубы(s, x, -3, 0, 0.8f);
    ops::DrawКоробки(s, x, -1.5f, 0, 0.9f, 0.6f, 0.4f);
    ops::DrawЦилиндры(s, x, 1.5f, 0, 0.4f, 0.3f, 1);
    ops::DrawIcosahedrons(s, x, 3.5f, -1, 0.6f);  // the unit icosahedron
    ops::DrawTetrahedrons(s, x, 5.5f, 0, 0.6f);
    const int t = ops::DrawТекст(s);
    s.TextTable.X[t] = -3.3f + 0.6f * float(i);
    s.TextTable.Text[t] = "Орвел " + std::to_string(i + 1);
    s.TextTable.Height[t] = 0.5f;
    s.TextTable.TextColor[t] = 0x40C0FF - 0x100 * 12 * i;
    const int r = ops::DrawTorus(s);
    s.TorusTable.X[r] = x;
    s.TorusTable.Y[r] = 7.5f;
    s.TorusTable.InnerRadius[r] = 0.15f;
    s.TorusTable.OuterRadius[r] = 0.6f;
    s.TorusTable.Sides[r] = 16;
    s.TorusTable.Rings[r] = 16;
  }
  for (int kind = 1; kind <= 9; ++kind)
    WithTable(s, kind, [](auto& t) {
      for (int i = 0; i < kPerKind; ++i) t.ScaleX[i] = t.ScaleY[i] = t.ScaleZ[i] = 1;
    });
  // Two objects of each kind that has a wire form are drawn in it.
  for (int kind : {1, 2, 3, 5, 6, 7, 9})
    WithTable(s, kind, [](auto& t) { t.Wire[3] = t.Wire[7] = 1; });
  return s;
}

}  // namespace orvel::bench
