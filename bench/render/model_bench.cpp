// Cost of the imported model per frame: groups prepared once per load and drawn as
// vertex arrays, against walking the rows and sending every vertex on its own.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "render/CXXX.h"
#include "render/LumenOffscreen.h"
#include "render/Model.h"
#include "render/ModelGroups.h"
#include "scene/SharedState.h"

namespace {

using namespace orvel;

constexpr int32_t kRows = 100000;

// A model of kRows rows: strips and fans of 3 to 40 points, each followed by a separator.
void MakeModel() {
  std::mt19937 rng(1);
  ModelRows.assign(kRows + 101, ModelRow{});
  int32_t i = 0;
  while (i < kRows) {
    const bool strip = rng() % 2 == 0;
    const int32_t n = 3 + static_cast<int32_t>(rng() % 38);
    for (int32_t k = 0; k < n && i < kRows; ++k, ++i)
      ModelRows[i] = ModelRow{{strip ? 0.0 : 2.0, double(rng() % 1000) / 100,
                               double(rng() % 1000) / 100, double(rng() % 1000) / 100}};
    if (i < kRows) ModelRows[i++] = ModelRow{{1, 0, 0, 0}};
  }
  ModelCount = kRows;
  ++ModelGeneration;
}

// The per-vertex form, through calls that cannot be folded away.
struct PerVertexSink {
  virtual ~PerVertexSink() = default;
  virtual void Begin(unsigned mode) = 0;
  virtual void Color(float r, float g, float b) = 0;
  virtual void Vertex(float x, float y, float z) = 0;
  virtual void End() = 0;
};

void DrawPerVertex(PerVertexSink& gl) {
  int32_t i = 0, j = 0;
  while (i <= ModelCount) {
    if (ModelRows[i].Values[0] == 0) {
      gl.Begin(GL_TRIANGLE_STRIP);
      gl.Color(float(i), 1, 2);
      for (j = i; j <= ModelCount && ModelRows[j].Values[0] == 0; ++j)
        gl.Vertex(float(ModelRows[j].Values[1]), float(ModelRows[j].Values[2]),
                  float(ModelRows[j].Values[3]));
    } else {
      gl.Begin(GL_TRIANGLE_FAN);
      for (j = i; j <= ModelCount; ++j) {
        gl.Color(float(i), 40, 2);
        if (ModelRows[j].Values[0] != 2) break;
        gl.Vertex(float(ModelRows[j].Values[1]), float(ModelRows[j].Values[2]),
                  float(ModelRows[j].Values[3]));
      }
    }
    gl.End();
    i = j + 1;
  }
}

struct CountingSink final : PerVertexSink {
  double sum = 0;
  void Begin(unsigned) override {}
  void Color(float r, float, float) override { sum += r; }
  void Vertex(float x, float y, float z) override { sum += x + y + z; }
  void End() override {}
};

struct RealSink final : PerVertexSink {
  void Begin(unsigned mode) override { glBegin(mode); }
  void Color(float r, float g, float b) override { glColor3f(r, g, b); }
  void Vertex(float x, float y, float z) override { glVertex3f(x, y, z); }
  void End() override { glEnd(); }
};

struct CountingGL final : GLApi {
  double sum = 0;
  void ClearColor(float, float, float, float) override {}
  void Enable(unsigned) override {}
  void ShadeModel(unsigned) override {}
  void Materialfv(unsigned, unsigned, const std::array<float, 4>&) override {}
  void Materialf(unsigned, unsigned, float) override {}
  void PushMatrix() override {}
  void PopMatrix() override {}
  void Color3d(double, double, double) override {}
  void Color3f(float r, float, float) override { sum += r; }
  void Rotatef(float, float, float, float) override {}
  void Scalef(float, float, float) override {}
  void Translated(double, double, double) override {}
  void DrawVertices(unsigned, const float* xyz, int32_t count) override {
    for (int32_t k = 0; k < count * 3; ++k) sum += xyz[k];
  }
};

struct NullPanel final : MainPanel {
  int16_t Value(PanelBar) const override { return 0; }
  std::string txtAngel() const override { return "0"; }
  std::string txt3dtext() const override { return ""; }
  char DecimalSeparator() const override { return '.'; }
  bool SolidChecked() const override { return false; }
  void SetSolidChecked(bool) override {}
  void SetFpsCaption(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void UnloadMain() override {}
  ColorChoice ShowColorDialog() override { return {}; }
  bool StoreHeldBack() const override { return false; }
};

void BM_PrepareGroups(benchmark::State& state) {
  MakeModel();
  for (auto _ : state) {
    ModelGroups g = GroupModelRows(ModelRows, ModelCount);
    benchmark::DoNotOptimize(g.Vertices.data());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PrepareGroups)->Unit(benchmark::kMillisecond);

// Frames after the first: the prepared groups only.
void BM_FramePrepared_NoGL(benchmark::State& state) {
  MakeModel();
  LumenOffscreen view(8, 8);
  NullPanel panel;
  CountingGL gl;
  CXXX r(view, panel, gl);
  r.LoadedModel();
  for (auto _ : state) r.LoadedModel();
  benchmark::DoNotOptimize(gl.sum);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FramePrepared_NoGL)->Unit(benchmark::kMillisecond);

void BM_FramePerVertex_NoGL(benchmark::State& state) {
  MakeModel();
  CountingSink sink;
  for (auto _ : state) DrawPerVertex(sink);
  benchmark::DoNotOptimize(sink.sum);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FramePerVertex_NoGL)->Unit(benchmark::kMillisecond);

// The same into a real (offscreen, software) GL context, without the rest of a frame.
template <bool Prepared>
void ModelIntoGL(benchmark::State& state) {
  MakeModel();
  LumenOffscreen view(64, 64);
  if (!view.Open() || !view.MakeCurrent()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  NullPanel panel;
  CXXX r(view, panel);
  RealSink sink;
  for (auto _ : state) {
    if constexpr (Prepared)
      r.LoadedModel();
    else
      DrawPerVertex(sink);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
void BM_FramePrepared_GL(benchmark::State& state) { ModelIntoGL<true>(state); }

// The prepared groups sent as client vertex arrays, for comparison with the view layer's
// DrawVertices.
void BM_FrameVertexArrays_GL(benchmark::State& state) {
  MakeModel();
  LumenOffscreen view(64, 64);
  if (!view.Open() || !view.MakeCurrent()) {
    state.SkipWithError("no offscreen GL");
    return;
  }
  const ModelGroups g = GroupModelRows(ModelRows, ModelCount);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, g.Vertices.data());
  for (auto _ : state) {
    for (const ModelGroup& m : g.Groups) {
      glColor3f(m.Red, m.Green, m.Blue);
      if (m.VertexCount > 0) glDrawArrays(m.Mode, m.FirstVertex, m.VertexCount);
    }
    glFinish();
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FrameVertexArrays_GL)->Unit(benchmark::kMillisecond);
void BM_FramePerVertex_GL(benchmark::State& state) { ModelIntoGL<false>(state); }
BENCHMARK(BM_FramePrepared_GL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramePerVertex_GL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
