// Frame time of an imported model (--points=N, one million by default) at 1280x720: the
// renderer's drawing (groups prepared once per load, drawn as indexed triangles) against
// the per-vertex form (glBegin, glColor3f, glVertex3f for every point, as the grouping
// rule reads), each in normal drawing and with all faces culled, which leaves the cost of
// sending the points. The model is the generated file of ModelFileMaker.h, loaded by the
// menu command's reader.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchSupport.h"
#include "bench/render/ModelFileMaker.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/Model.h"
#include "render/ModelFile.h"
#include "render/ModelGroups.h"
#include "scene/SharedState.h"
#include "tests/render/ModelPerVertex.h"

namespace {

using namespace orvel;
using namespace orvel::bench;

// Points of the model, from --points=N (one million when not given).
long gPoints = 1000000;

// The generated model file of gPoints rows, loaded as the menu command loads it.
bool LoadModel() {
  const std::filesystem::path file = ModelFileOf(gPoints);
  if (file.empty() || !LoadModelFile(file)) return false;
  ModelLoaded = kTrue;
  return true;
}

struct Fixture {
  LumenOffscreen view{1280, 720};
  DesignPanel panel;  // a fresh main window: nothing selected
  FrameEvents events;
  std::unique_ptr<CXXX> renderer;
  bool ok = false;

  Fixture() {
    if (!LoadModel()) return;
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

enum Form { kRenderer, kPerVertex };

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
    else
      orvel::testing::DrawModelPerVertex();
    if (culled) glDisable(GL_CULL_FACE);
  };
  TimeFrames(state, f.view);
  state.SetItemsProcessed(int64_t(state.iterations()) * gPoints);
  state.SetLabel(std::string(culled ? "culled " : "drawn ") + std::to_string(gPoints));
  state.counters["differing_bytes"] = f.differingBytes;
}

void BM_ModelFrame_Renderer(benchmark::State& s) { ModelFrame(s, kRenderer); }
void BM_ModelFrame_PerVertex(benchmark::State& s) { ModelFrame(s, kPerVertex); }

// What a load costs the first frame: the grouping, then the GL buffer.
void BM_PrepareGroups(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    ModelGroups g = GroupModelRows(ModelRows, ModelCount);
    benchmark::DoNotOptimize(g.Groups.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * gPoints);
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
BENCHMARK(BM_PrepareGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrameAfterLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // --points=N is ours; the rest goes to the benchmark library.
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("--points=", 0) == 0)
      gPoints = std::atol(a.c_str() + 9);
    else
      args.push_back(argv[i]);
  }
  int n = int(args.size());
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
