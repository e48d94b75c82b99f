// Shared pieces of the renderer benchmarks: a fixed main-window panel, view events that
// run a chosen frame, and a frame timer over the offscreen view.
#pragma once

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "render/LumenOffscreen.h"
#include "render/MainPanel.h"

namespace orvel::bench {

// The panel of a fresh main window: camera bars at the eye (-1, 3, 10), everything else 0.
struct FixedPanel final : MainPanel {
  int16_t Value(PanelBar bar) const override {
    switch (bar) {
      case PanelBar::HScroll6: return -10;
      case PanelBar::HScroll7: return 30;
      case PanelBar::HScroll8: return 100;
      default: return 0;
    }
  }
  std::string txtAngel() const override { return "0"; }
  std::string txt3dtext() const override { return ""; }
  char DecimalSeparator() const override { return '.'; }
  bool SolidChecked() const override { return false; }
  void SetSolidChecked(bool) override {}
  void SetFpsCaption(const std::string& t) override { fps = t; }
  void SetStatusText(const std::string&) override {}
  void UnloadMain() override {}
  ColorChoice ShowColorDialog() override { return {}; }
  bool StoreHeldBack() const override { return false; }
  std::string fps;
};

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
