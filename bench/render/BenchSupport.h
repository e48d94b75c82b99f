// Shared pieces of the renderer benchmarks: those of RendererView.h, and a frame timer over
// the offscreen view.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench/render/RendererView.h"
#include "render/LumenOffscreen.h"

namespace orvel::bench {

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
