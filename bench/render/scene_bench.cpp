// Frame time of a full scene (11 objects of each of the nine kinds, text included) at
// 1280x720 through the renderer's Draw, against a bare loop that sends the same
// primitives with the same subdivisions through the same view and GL.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchSupport.h"
#include "render/DesignPanel.h"
#include "render/CXXX.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

constexpr int kPerKind = 11;

// Fills slots 0..10 of every table, laid out in rows so that all of them are in view.
void MakeScene() {
  Scene = SceneRecord{};
  CurrentKind = 0;
  for (int i = 0; i < kPerKind; ++i) {
    const float x = -10.0f + 2.0f * float(i);
    ops::DrawСферы(Scene, x, -4, 0, 1);
    ops::DrawКонусы(Scene, x, -3, 0, 0.5f, 1);
    ops::DrawКубы(Scene, x, -2, 0, 0.8f);
    ops::DrawКоробки(Scene, x, -1, 0, 0.8f, 0.5f, 0.3f);
    ops::DrawЦилиндры(Scene, x, 0, 0, 0.4f, 0.3f, 1);
    ops::DrawIcosahedrons(Scene, x, 1, 0, 0.6f);
    ops::DrawTetrahedrons(Scene, x, 2, 0, 0.6f);
    const int t = ops::DrawТекст(Scene);
    Scene.TextTable.X[t] = x / 4;
    Scene.TextTable.Text[t] = "Орвел 3D";
    Scene.TextTable.Height[t] = 0.5f;
    Scene.TextTable.ScaleX[t] = Scene.TextTable.ScaleY[t] = Scene.TextTable.ScaleZ[t] = 1;
    const int r = ops::DrawTorus(Scene);
    Scene.TorusTable.X[r] = x;
    Scene.TorusTable.Y[r] = 3;
    Scene.TorusTable.InnerRadius[r] = 0.15f;
    Scene.TorusTable.OuterRadius[r] = 0.5f;
    Scene.TorusTable.Sides[r] = 16;
    Scene.TorusTable.Rings[r] = 16;
  }
  // Two objects of each kind that has a wire form are drawn in it.
  for (int kind : {1, 2, 3, 5, 6, 7, 9})
    WithTable(Scene, kind, [](auto& t) { t.Wire[3] = t.Wire[7] = 1; });
}

// One object as the bare loop draws it: the transform, the colour and the primitive.
struct Item {
  int kind;  // ShapeKind
  float angle, ax, ay, az, sx, sy, sz;
  double x, y, z, red, green, blue;
  bool wire;
  float a, b, c;
  int32_t sides, rings, textColour;
  std::string text;
};

template <class Table>
void Collect(const Table& t, int kind, std::vector<Item>& out) {
  for (int i = 0; i < kDrawnSlots && InUse(t, i); ++i) {
    Item it{};
    it.kind = kind;
    it.angle = t.Angle[i], it.ax = t.AxisX[i], it.ay = t.AxisY[i], it.az = t.AxisZ[i];
    it.sx = t.ScaleX[i], it.sy = t.ScaleY[i], it.sz = t.ScaleZ[i];
    it.x = t.X[i], it.y = t.Y[i], it.z = t.Z[i];
    if constexpr (requires { t.Red; }) it.red = t.Red[i], it.green = t.Green[i], it.blue = t.Blue[i];
    it.wire = t.Wire[i] != 0;
    if constexpr (requires { t.Radius; }) it.a = t.Radius[i];
    if constexpr (requires { t.BaseRadius; }) it.a = t.BaseRadius[i];
    if constexpr (requires { t.TopRadius; }) it.b = t.TopRadius[i];
    if constexpr (requires { t.Size; }) it.a = t.Size[i];
    if constexpr (requires { t.Width; }) it.a = t.Width[i], it.c = t.Depth[i];
    if constexpr (requires { t.Height; }) (kind == 5 ? it.c : it.b) = t.Height[i];
    if constexpr (requires { t.InnerRadius; }) {
      it.a = t.InnerRadius[i], it.b = t.OuterRadius[i];
      it.sides = int32_t(t.Sides[i] + 0.5f), it.rings = t.Rings[i];
    }
    if constexpr (requires { t.Text; }) it.text = t.Text[i], it.textColour = t.TextColor[i];
    out.push_back(it);
  }
}

// The tables in the frame's order.
std::vector<Item> CollectScene() {
  std::vector<Item> items;
  Collect(Scene.TextTable, 8, items);
  Collect(Scene.SphereTable, 1, items);
  Collect(Scene.IcosahedronTable, 6, items);
  Collect(Scene.TetrahedronTable, 7, items);
  Collect(Scene.ConeTable, 2, items);
  Collect(Scene.BoxTable, 4, items);
  Collect(Scene.TorusTable, 9, items);
  Collect(Scene.CubeTable, 3, items);
  Collect(Scene.CylinderTable, 5, items);
  return items;
}

void DrawBare(LumenOffscreen& v, const std::vector<Item>& items, int32_t font) {
  v.CameraTool().Apply();
  v.DrawGrid();
  LumenCamera& cam = v.Camera();
  cam.FarPlane(100);
  cam.NearPlane(0.01);
  cam.FieldOfView(90);
  cam.SetEye(-1, 3, 10);
  int32_t slices = 16, stacks = 16;
  for (const Item& it : items) {
    glPushMatrix();
    if (it.kind != 8) glColor3d(it.red, it.green, it.blue);
    glRotatef(it.angle, it.ax, it.ay, it.az);
    glScalef(it.sx, it.sy, it.sz);
    glTranslated(it.x, it.y, it.z);
    switch (it.kind) {
      case 1: it.wire ? v.WireSphere(it.a, 16, 16) : v.SolidSphere(it.a, 16, 16); break;
      case 2: it.wire ? v.WireCone(it.a, it.b, 16, 16) : v.SolidCone(it.a, it.b, 16, 16); break;
      case 3: it.wire ? v.WireCube(it.a) : v.SolidCube(it.a); break;
      case 4: v.SolidBox(it.a, it.b, it.c); break;
      case 5:
        if (it.wire)
          v.WireCylinder(it.a, it.b, it.c, slices, stacks);
        else
          v.SolidCylinder(it.a, it.b, it.c, slices, stacks);
        break;
      case 6: it.wire ? v.WireIcosahedron() : v.SolidIcosahedron(); break;
      case 7: it.wire ? v.WireTetrahedron() : v.SolidTetrahedron(); break;
      case 8:
        v.DrawText3D(font, it.text, float(it.x), float(it.x), float(it.x), it.b, it.textColour);
        break;
      case 9:
        if (it.wire)
          v.WireTorus(it.a, it.b, it.sides, it.rings);
        else
          v.SolidTorus(it.a, it.b, it.sides, it.rings);
        break;
    }
    glPopMatrix();
  }
}

// One view, renderer and scene for both benchmarks of the run.
struct Fixture {
  LumenOffscreen view{1280, 720};
  DesignPanel panel;  // a fresh main window: nothing selected
  FrameEvents events;
  std::unique_ptr<CXXX> renderer;
  std::vector<Item> items;
  bool ok = false;

  Fixture() {
    MakeScene();
    items = CollectScene();
    renderer = std::make_unique<CXXX>(view, panel);
    events.initGL = [this] { renderer->InitGL(); };
    view.SetEvents(&events);
    view.InitGraphics();
    ok = view.LastError().empty() && view.DrawFrame();  // InitGL happens here
    if (!ok) return;
    // Both loops must give the same picture for the comparison to mean anything.
    // The camera set in a frame takes effect in the next one, so each draws twice.
    events.draw = [this] { renderer->Draw(); };
    ok = view.DrawFrame() && view.DrawFrame();
    const Result<RgbImage> a = view.ReadFrame();
    events.draw = [this] { DrawBare(view, items, renderer->FontBase); };
    ok = view.DrawFrame() && view.DrawFrame() && ok;
    const Result<RgbImage> b = view.ReadFrame();
    if (a && b && a.value().rgb.size() == b.value().rgb.size()) {
      differingBytes = 0;
      for (std::size_t i = 0; i < a.value().rgb.size(); ++i)
        differingBytes += a.value().rgb[i] != b.value().rgb[i];
    }
  }
  double differingBytes = -1;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

void BM_SceneFrame_CXXX(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  f.events.draw = [&] { f.renderer->Draw(); };
  TimeFrames(state, f.view);
  state.counters["objects"] = double(f.items.size());
  state.counters["differing_bytes"] = f.differingBytes;
}

void BM_SceneFrame_Bare(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  f.events.draw = [&] { DrawBare(f.view, f.items, f.renderer->FontBase); };
  TimeFrames(state, f.view);
  state.counters["objects"] = double(f.items.size());
}

BENCHMARK(BM_SceneFrame_CXXX)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrame_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
