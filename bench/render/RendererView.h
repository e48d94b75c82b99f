// The editor's renderer in an offscreen view for the benchmarks: view events that run a
// chosen frame, and the renderer drawing the shared scene. Needs no benchmark library.
#pragma once

#include <functional>

#include "render/CXXX.h"
#include "render/DesignPanel.h"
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

// The editor's renderer drawing the shared scene into an offscreen view of its own, with a
// fresh panel (nothing selected); the view's graphics are set up, no frame drawn yet.
struct RendererView {
  RendererView(int width, int height) : view(width, height), renderer(view, panel) {
    events.initGL = [this] { renderer.InitGL(); };
    events.draw = [this] { renderer.Draw(); };
    view.SetEvents(&events);
    view.InitGraphics();
  }
  RendererView(const RendererView&) = delete;
  RendererView& operator=(const RendererView&) = delete;
  LumenOffscreen view;
  DesignPanel panel;
  FrameEvents events;
  CXXX renderer;
};

}  // namespace orvel::bench
