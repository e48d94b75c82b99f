// Frame time of an imported model (--points=N, one million by default) at 1280x720: the
// renderer's drawing (groups prepared once per load, drawn as indexed triangles) against
// the per-vertex form (glBegin, glColor3f, glVertex3f for every point, as the grouping
// rule reads), each in normal drawing and with all faces culled, which leaves the cost of
// sending the points. The model is the generated file of ModelFileMaker.h, loaded by the
// menu command's reader. Also the renderer's frame over the rows one indexed draw spans
// (the run size), and the reference of one glDrawElements of all the triangles from GL
// buffers (positions, colours, 32-bit indices), drawn and culled alike.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/BenchSupport.h"
#include "bench/render/ModelFileMaker.h"
#include "exchange/ModelFile.h"
#include "render/CXXX.h"
#include "render/DesignPanel.h"
#include "render/Model.h"
#include "render/ModelBuffers.h"
#include "render/ModelGroups.h"
#include "render/ModelLoad.h"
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
void ModelFrame(benchmark::State& state, Form form, bool culled) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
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
  // Buffers made again for a new run size (or back to the chosen one) are made here, not
  // in a timed frame.
  (void)f.view.DrawFrame();
  TimeFrames(state, f.view);
  state.SetItemsProcessed(int64_t(state.iterations()) * gPoints);
  state.SetLabel(std::string(culled ? "culled " : "drawn ") + std::to_string(gPoints));
  state.counters["differing_bytes"] = f.differingBytes;
}

// The triangles of the model in GL buffers of their own, drawn with one glDrawElements.
struct OneDraw {
  GLuint buffers[3] = {0, 0, 0};  // positions, colours, indices
  GLsizei indices = 0;
  bool made = false;
  void Make() {
    if (made) return;
    made = true;
    const ModelGroups groups = GroupModelRows(ModelRows, ModelCount);
    const std::vector<TriangleBatch> one = BatchTriangles(groups, INT64_MAX);
    const std::size_t rows = std::size_t(groups.LastRow + 1);
    std::vector<float> xyz(3 * rows), rgb(3 * rows, 0.0f);
    for (std::size_t i = 0; i < rows; ++i)
      for (int k = 0; k < 3; ++k) xyz[3 * i + k] = ModelRows[i].Values[1 + k];
    for (const ModelGroup& g : groups.Groups)
      for (int32_t k = 0; k < g.VertexCount; ++k) {
        float* c = &rgb[3 * (std::size_t(g.FirstRow) + std::size_t(k))];
        c[0] = g.Red, c[1] = g.Green, c[2] = g.Blue;
      }
    std::vector<GLuint> index;
    for (const TriangleBatch& b : one) {
      const std::size_t at = index.size();
      index.resize(at + b.IndexCount);
      BatchIndices(groups, b, index.data() + at);
      for (std::size_t k = at; k < index.size(); ++k) index[k] += GLuint(b.BaseRow);
    }
    indices = GLsizei(index.size());
    glGenBuffers(3, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(xyz.size() * 4), xyz.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(rgb.size() * 4), rgb.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(index.size() * 4), index.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
  void Draw() const {
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
    glColorPointer(3, GL_FLOAT, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
    glDrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }
};

// A frame as ModelFrame draws it, from one draw of the model's own buffers.
void BM_ModelFrame_OneDraw(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  static OneDraw one;
  f.view.MakeCurrent();
  one.Make();
  const bool culled = state.range(0) != 0;
  f.events.draw = [&] {
    if (culled) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_FRONT_AND_BACK);
    }
    one.Draw();
    if (culled) glDisable(GL_CULL_FACE);
  };
  (void)f.view.DrawFrame();
  TimeFrames(state, f.view);
  state.SetItemsProcessed(int64_t(state.iterations()) * gPoints);
  state.SetLabel(std::string(culled ? "culled " : "drawn ") + std::to_string(gPoints));
}

// The renderer's frame with the model drawn in runs of range(0) rows (0: all in one).
void BM_ModelFrame_RunRows(benchmark::State& state) {
  Fixture& f = Shared();
  if (!f.ok) return state.SkipWithError("no offscreen GL");
  SetModelBatchRows(state.range(0) > 0 ? state.range(0) : INT64_MAX);
  ++ModelGeneration;  // the buffers are made again with the new runs
  ModelFrame(state, kRenderer, state.range(1) != 0);
  SetModelBatchRows(0);
  ++ModelGeneration;
}

void BM_ModelFrame_Renderer(benchmark::State& s) { ModelFrame(s, kRenderer, s.range(0) != 0); }
void BM_ModelFrame_PerVertex(benchmark::State& s) { ModelFrame(s, kPerVertex, s.range(0) != 0); }

// What a load costs the first frame: the grouping, then the GL buffer.
void BM_PrepareGroups(benchmark::State& state) {
  Shared();
  for (auto _ : state) {
    ModelGroups g = GroupModelRows(ModelRows, ModelCount);
    benchmark::DoNotOptimize(g.Groups.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * gPoints);
}

// The grouping of as many rows that each start an empty fan (every flag 1): the groups
// kept and their bytes.
void BM_PrepareGroups_EmptyFans(benchmark::State& state) {
  const std::vector<ModelRow> rows(std::size_t(gPoints) + 101, ModelRow{{1, 0, 0, 0}});
  std::size_t groups = 0, bytes = 0;
  for (auto _ : state) {
    ModelGroups g = GroupModelRows(rows, int32_t(gPoints));
    benchmark::DoNotOptimize(g.Groups.data());
    groups = g.Groups.size(), bytes = g.Groups.capacity() * sizeof(ModelGroup);
  }
  state.counters["groups"] = double(groups);
  state.counters["group_bytes"] = double(bytes);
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
BENCHMARK(BM_ModelFrame_OneDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModelFrame_RunRows)
    ->ArgsProduct({{1 << 14, 1 << 16, 1 << 18, 1 << 20, 1 << 22, 0}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_PrepareGroups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareGroups_EmptyFans)->Unit(benchmark::kMillisecond);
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
