// Shared pieces of the renderer benchmarks: view events that run a chosen frame, and a
// frame timer over the offscreen view.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "render/LumenOffscreen.h"

namespace orvel::bench {

// View events whose InitGL and Draw are set by the benchmark.
struct FrameEvents final : LumenEvents {
  std::function<void()> initGL, draw;
  void InitGL() override {
    if (initGL) initGL();
  }
  void Draw() override {
    if (draw) draw();
  }
};

// One frame of `view` drawn to the end (glFinish), as the time of a benchmark iteration.
inline void TimeFrames(benchmark::State& state, LumenOffscreen& view) {
  for (auto _ : state) {
    if (!view.DrawFrame()) {
      state.SkipWithError("offscreen frame failed");
      return;
    }
    glFinish();
  }
}

}  // namespace orvel::bench
