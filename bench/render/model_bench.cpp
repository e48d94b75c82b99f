// Frame time of a one-million-point imported model at 1280x720: the renderer's drawing
// (groups prepared once per load, sent from one GL buffer) against the per-vertex form
// (glBegin, glColor3f, glVertex3f for every point, as the grouping rule reads), each in
// normal drawing and with all faces culled, which leaves the cost of sending the points.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/render/BenchSupport.h"
#include "render/DesignPanel.h"
#include "render/CXXX.h"
#include "render/Model.h"
#include "render/ModelGroups.h"
#include "tests/render/ModelPerVertex.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

constexpr int32_t kRows = 1000000;

// Small strips and fans of 3 to 40 points, strips and fans mixed at random, each group
// followed by the row that ends it, spread over the view.
void MakeModel() {
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> place(-4, 4);
  ModelRows.assign(kRows + 101, ModelRow{});
  int32_t i = 0;
  while (i < kRows) {
    const bool strip = rng() % 2 == 0;
    const int32_t n = 3 + static_cast<int32_t>(rng() % 38);
    const double ox = place(rng), oy = place(rng), oz = place(rng) / 2;
    for (int32_t k = 0; k < n && i < kRows; ++k, ++i) {
      double x = ox, y = oy;
      if (strip) {
        x += (k / 2) * 0.02, y += (k % 2) * 0.02;
      } else if (k > 0) {
        x += 0.02 * std::cos(k * 0.15), y += 0.02 * std::sin(k * 0.15);
      }
      ModelRows[i] = ModelRow{{strip ? 0.0 : 2.0, x, y, oz}};
    }
    if (i < kRows) ModelRows[i++] = ModelRow{{1, 0, 0, 0}};
  }
  ModelCount = kRows;
  ++ModelGeneration;
}

// The prepared groups sent group by group from the rows as client vertex arrays, for
// comparison.
void DrawClientArraysPerGroup(const ModelGroups& g) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, sizeof(ModelRow), &g.Rows[0].Values[1]);
  for (const ModelGroup& m : g.Groups) {
    glColor3f(m.Red, m.Green, m.Blue);
    if (m.VertexCount > 0) glDrawArrays(m.Mode, m.FirstRow, m.VertexCount);
  }
  glDisableClientState(GL_VERTEX_ARRAY);
}

struct Fixture {
  LumenOffscreen view{1280, 720};
  DesignPanel panel;  // a fresh main window: nothing selected
  FrameEvents events;
  std::unique_ptr<CXXX> renderer;
  ModelGroups groups;
  bool ok = false;

  Fixture() {
    MakeModel();
    groups = GroupModelRows(ModelRows, ModelCount);
    renderer = std::make_unique<CXXX>(view, panel);
    events.initGL = [this] { renderer->InitGL(); };
    view.SetEvents(&events);
    view.InitGraphics();
    ok = view.LastError().empty() && view.DrawFrame();
    if (!ok) return;
    // The renderer's picture must be the per-vertex form's, byte for byte.
    events.draw = [this] { renderer->LoadedModel(); };
    ok = static_cast<bool>(view.DrawFrame());
    const Result<RgbImage> a = view.ReadFrame();
    events.draw = [] { orvel::testing::DrawModelPerVertex(); };
    ok = view.DrawFrame() && ok;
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

enum Form { kRenderer, kPerVertex, kClientArrays };

// A frame of the model alone under the camera of InitGL, optionally with every face culled.
void ModelFrame(benchmark::State& state, Form form) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  const bool culled = state.range(0) != 0;
  f.events.draw = [&] {
    if (culled) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT_AND_BACK);
    }
    if (form == kRenderer)
      f.renderer->LoadedModel();
    else if (form == kPerVertex)
      orvel::testing::DrawModelPerVertex();
    else
      DrawClientArraysPerGroup(f.groups);
    if (culled) glDisable(GL_CULL_FACE);
  };
  TimeFrames(state, f.view);
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
  state.SetLabel(culled ? "culled" : "drawn");
  state.counters["differing_bytes"] = f.differingBytes;
}

void BM_ModelFrame_Renderer(benchmark::State& s) { ModelFrame(s, kRenderer); }
void BM_ModelFrame_PerVertex(benchmark::State& s) { ModelFrame(s, kPerVertex); }
void BM_ModelFrame_ClientArraysPerGroup(benchmark::State& s) { ModelFrame(s, kClientArrays); }

// What a load costs the first frame: the grouping, then the GL buffer.
void BM_PrepareGroups(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    ModelGroups g = GroupModelRows(ModelRows, ModelCount);
    benchmark::DoNotOptimize(g.Groups.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * kRows);
}

void BM_FirstFrameAfterLoad(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  f.events.draw = [&] {
    ++ModelGeneration;  // as a load announces new rows
    f.renderer->LoadedModel();
  };
  TimeFrames(state, f.view);
}

BENCHMARK(BM_ModelFrame_Renderer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelFrame_PerVertex)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelFrame_ClientArraysPerGroup)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PrepareGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
