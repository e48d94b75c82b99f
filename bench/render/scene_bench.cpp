// Frame time of a full scene at 1280x720 through the renderer's Draw, against a bare loop
// that sends the same primitives with the same subdivisions through the same view and GL.
// Every object is drawn at scale 1 where the camera sees it, some in wire form; the
// fixture checks that the two loops give the same picture and that each object shows in
// it (leaving one out changes the picture). Also the frame with 10, 50 and 99 objects,
// and per kind a frame of its 11 objects alone, for the cost of one object of each kind.
#define GL_GLEXT_PROTOTYPES 1  // before any GL header: the buffered scene's buffer calls
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchSupport.h"
#include "bench/render/BufferedScene.h"
#include "bench/render/FullScene.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/KeptShapes.h"
#include "render/OutlineFont.h"
#include "scene/SceneOps.h"
#include "scene/SharedState.h"
#include "tests/fakes/CostlyScene.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

// The first `n` objects of the full scene, taking slot 0 of every kind, then slot 1, ...:
// each table keeps its first slots, and a free slot after them ends it.
SceneRecord FirstObjects(const SceneRecord& full, int n) {
  SceneRecord s = full;
  for (int kind = 1; kind <= 9; ++kind) {
    const int slots = n / 9 + ((kind - 1) < n % 9 ? 1 : 0);
    WithTable(s, kind, [&](auto& t) {
      using T = std::remove_reference_t<decltype(t)>;
      if (slots < kSlots) (t.*T::Marker)[slots] = 0;
    });
  }
  return s;
}

// The 11 objects of one kind (1..9) alone; kind 0 gives the empty scene.
SceneRecord KindAlone(const SceneRecord& full, int kind) {
  SceneRecord s = full;
  for (int other = 1; other <= 9; ++other) {
    if (other == kind) continue;
    WithTable(s, other, [&](auto& t) {
      using T = std::remove_reference_t<decltype(t)>;
      (t.*T::Marker)[0] = 0;
    });
  }
  return s;
}

// What a bare frame draws before its objects: the view's tool turn, grid and camera as
// the renderer's Draw sets them.
void StartBareFrame(LumenOffscreen& v) {
  v.CameraTool().Apply();
  v.DrawGrid();
  LumenCamera& cam = v.Camera();
  cam.FarPlane(100);
  cam.NearPlane(0.01);
  cam.FieldOfView(90);
  cam.SetEye(-1, 3, 10);
}

void DrawBare(LumenOffscreen& v, const std::vector<Item>& items, int32_t font) {
  StartBareFrame(v);
  int32_t slices = 16, stacks = 16;
  for (const Item& it : items) {
    PlaceItem(it);
    switch (it.kind) {
      case 1:
        it.wire ? v.FrameCanvas().WireSphere(it.a, 16, 16)
                : v.FrameCanvas().SolidSphere(it.a, 16, 16);
        break;
      case 2:
        it.wire ? v.FrameCanvas().WireCone(it.a, it.b, 16, 16)
                : v.FrameCanvas().SolidCone(it.a, it.b, 16, 16);
        break;
      case 3: it.wire ? v.FrameCanvas().WireCube(it.a) : v.FrameCanvas().SolidCube(it.a); break;
      case 4: v.FrameCanvas().SolidBox(it.a, it.b, it.c); break;
      case 5:
        if (it.wire)
          v.FrameCanvas().WireCylinder(it.a, it.b, it.c, slices, stacks);
        else
          v.FrameCanvas().SolidCylinder(it.a, it.b, it.c, slices, stacks);
        break;
      case 6:
        it.wire ? v.FrameCanvas().WireIcosahedron() : v.FrameCanvas().SolidIcosahedron();
        break;
      case 7:
        it.wire ? v.FrameCanvas().WireTetrahedron() : v.FrameCanvas().SolidTetrahedron();
        break;
      case 8:
        v.FrameCanvas().DrawText3D(font, it.text, float(it.x), float(it.x), float(it.x), it.b,
                                   it.textColour);
        break;
      case 9:
        if (it.wire)
          v.FrameCanvas().WireTorus(it.a, it.b, it.sides, it.rings);
        else
          v.FrameCanvas().SolidTorus(it.a, it.b, it.sides, it.rings);
        break;
    }
    glPopMatrix();
  }
}

// The buffered objects in the view's frame, after the view's camera set-up and grid.
void DrawBuffered(LumenOffscreen& v, const BufferedScene& scene) {
  StartBareFrame(v);
  scene.DrawObjects();
}

// Bytes in which two pictures differ (all of them when either is missing).
double DifferingBytes(const Result<RgbImage>& a, const Result<RgbImage>& b) {
  if (!a || !b || a.value().rgb.size() != b.value().rgb.size()) return -1;
  double n = 0;
  for (std::size_t i = 0; i < a.value().rgb.size(); ++i) n += a.value().rgb[i] != b.value().rgb[i];
  return n;
}

// One view and renderer for every benchmark of the run.
struct Fixture {
  LumenOffscreen view{1280, 720};
  DesignPanel panel;  // a fresh main window: nothing selected
  FrameEvents events;
  std::unique_ptr<CXXX> renderer;
  SceneRecord full;
  bool ok = false;

  Fixture() {
    full = FullScene();
    Scene = full;
    CurrentKind = 0;
    renderer = std::make_unique<CXXX>(view, panel);
    events.initGL = [this] { renderer->InitGL(); };
    view.SetEvents(&events);
    view.InitGraphics();
    ok = view.LastError().empty() && view.DrawFrame();  // InitGL happens here
    if (!ok) return;
    // Each object must show: the picture without it differs from the whole one.
    const std::vector<Item> items = CollectScene();
    const Result<RgbImage> whole = Bare(items);
    for (std::size_t k = 0; k < items.size(); ++k) {
      std::vector<Item> without = items;
      without.erase(without.begin() + std::ptrdiff_t(k));
      if (DifferingBytes(Bare(without), whole) > 0) ++visibleObjects;
    }
  }

  // The picture of the renderer's frame of the scene in Scene.
  Result<RgbImage> Renderer() {
    events.draw = [this] { renderer->Draw(); };
    // The camera set in a frame takes effect in the next one, so each draws twice.
    if (!view.DrawFrame() || !view.DrawFrame()) return Result<RgbImage>::Fail("no frame");
    return view.ReadFrame();
  }
  // The picture of the buffered loop over `items`.
  Result<RgbImage> Buffered(const BufferedScene& scene) {
    events.draw = [this, &scene] { DrawBuffered(view, scene); };
    if (!view.DrawFrame() || !view.DrawFrame()) return Result<RgbImage>::Fail("no frame");
    return view.ReadFrame();
  }
  // The picture of the bare loop over `items`.
  Result<RgbImage> Bare(const std::vector<Item>& items) {
    events.draw = [this, &items] { DrawBare(view, items, renderer->FontBase); };
    if (!view.DrawFrame() || !view.DrawFrame()) return Result<RgbImage>::Fail("no frame");
    return view.ReadFrame();
  }

  double visibleObjects = 0;
};

Fixture& Shared() {
  static Fixture f;
  return f;
}

// The renderer's frame of the first `range(0)` objects.
void BM_SceneFrame_CXXX(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  Scene = FirstObjects(f.full, int(state.range(0)));
  const std::vector<Item> items = CollectScene();
  // Both loops must give the same picture for the comparison to mean anything.
  const double differing = DifferingBytes(f.Renderer(), f.Bare(items));
  f.events.draw = [&] { f.renderer->Draw(); };
  TimeFrames(state, f.view);
  state.counters["objects"] = double(items.size());
  state.counters["differing_bytes"] = differing;
  state.counters["visible_of_99"] = f.visibleObjects;
  if (f.visibleObjects != 99) state.SkipWithError("an object does not show in the picture");
}

// The renderer's frame with every solid made and sent vertex by vertex each frame, as
// before its shapes were kept: the same picture.
void BM_SceneFrame_CXXX_NotKept(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  Scene = FirstObjects(f.full, int(state.range(0)));
  const Result<RgbImage> kept = f.Renderer();
  prims::KeepShapes(false);
  state.counters["differing_bytes"] = DifferingBytes(f.Renderer(), kept);
  f.events.draw = [&] { f.renderer->Draw(); };
  TimeFrames(state, f.view);
  prims::KeepShapes(true);
}

// The bare loop over the same objects.
void BM_SceneFrame_Bare(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  Scene = FirstObjects(f.full, int(state.range(0)));
  const std::vector<Item> items = CollectScene();
  f.events.draw = [&] { DrawBare(f.view, items, f.renderer->FontBase); };
  TimeFrames(state, f.view);
  state.counters["objects"] = double(items.size());
}

// The same objects drawn from buffers made once: what the renderer's frame is measured
// against once its solids are kept.
void BM_SceneFrame_Buffers(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  Scene = FirstObjects(f.full, int(state.range(0)));
  const std::vector<Item> items = CollectScene();
  f.view.MakeCurrent();
  const BufferedScene scene(items);
  state.counters["differing_bytes"] = DifferingBytes(f.Renderer(), f.Buffered(scene));
  f.events.draw = [&] { DrawBuffered(f.view, scene); };
  TimeFrames(state, f.view);
  state.counters["objects"] = double(items.size());
}

// The renderer's frame of the 11 objects of kind range(0) alone (0: no object), so one
// object of a kind costs (this frame - the empty frame) / 11. Kind 10 is the texts again,
// each walked through the font at every frame instead of replayed from its kept glyph
// list: the text drawing as it was before the texts were kept, with the same picture.
void BM_KindFrame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  static const char* kNames[] = {"none", "sphere",   "cone",          "cube",
                                 "box",  "cylinder", "icosahedron",   "tetrahedron",
                                 "text", "torus",    "text, not kept"};
  const int kind = int(state.range(0));
  Scene = KindAlone(f.full, kind == 10 ? 8 : kind);
  if (kind == 8 || kind == 10) {
    font::KeepTextGeometry(false);
    const Result<RgbImage> walked = f.Renderer();
    font::KeepTextGeometry(true);
    state.counters["differing_bytes"] = DifferingBytes(f.Renderer(), walked);
  }
  font::KeepTextGeometry(kind != 10);
  f.events.draw = [&] { f.renderer->Draw(); };
  TimeFrames(state, f.view);
  font::KeepTextGeometry(true);
  state.SetLabel(kNames[kind]);
}

// The renderer's recorded frame of the costliest scene (eleven tori asking for the most
// subdivisions a file holds) with the main view's triangle budget (range 1) or none (0),
// and the demo-sized full scene under the budget for comparison (range(0) 0: full scene).
void BM_BudgetFrame(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  Scene = state.range(0) ? testing::CostlyTori() : f.full;
  f.view.SetRecordFrames(true);
  f.view.SetFrameTriangleBudget(state.range(1) ? 400'000 : 0);
  f.events.draw = [&] { f.renderer->Draw(); };
  TimeFrames(state, f.view);
  state.counters["frame_limit"] = f.view.LastFrameLimit();
  f.view.SetFrameTriangleBudget(0);
  f.view.SetRecordFrames(false);
  state.SetLabel(state.range(0) ? "costliest tori" : "full scene");
}

BENCHMARK(BM_BudgetFrame)
    ->Args({1, 1})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SceneFrame_CXXX)
    ->Arg(10)
    ->Arg(50)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SceneFrame_CXXX_NotKept)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrame_Bare)
    ->Arg(10)
    ->Arg(50)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_SceneFrame_Buffers)
    ->Arg(10)
    ->Arg(50)
    ->Arg(99)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_KindFrame)->DenseRange(0, 10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
