// The editor's view as it stands right after start-up, drawn offscreen: the renderer with
// the main window's panel at its design values, nothing selected.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "render/LumenOffscreen.h"
#include "scene/Result.h"

namespace orvel {
class CXXX;
class DesignPanel;
}  // namespace orvel

namespace orvel::tool {

class StartupView {
 public:
  StartupView(int32_t width, int32_t height);
  ~StartupView();

  LumenOffscreen& View() { return view_; }

  // Draws the shared Scene (and the model, when one is loaded): the start-up frame, then
  // `viewValue` (0 perspective, 2..7 the preset views, chosen as the "Вид" menu does) with
  // or without the grid. The frame stays in the view, its context current. Fails only when
  // there is no GL to draw with.
  Status Draw(int32_t viewValue, bool grid);
  // Draw without its last frame: the view set up for the next frame (a picture framed
  // first, then drawn once).
  Status Prepare(int32_t viewValue, bool grid);

  // The background colour (packed as BackColor) from the frame after the start-up one on,
  // in place of the renderer's grey. Set before Draw.
  void SetBackground(int32_t rgb) { background_ = rgb; }
  // The perspective camera bars' values (tenths of a unit: the eye looking at the origin)
  // in place of their design values -10, 30, 100. Set before Draw.
  void SetEye(const std::array<int16_t, 3>& bars);

 private:
  class Forward;
  LumenOffscreen view_;
  std::unique_ptr<DesignPanel> panel_;  // nothing selected: only the camera bars matter
  std::unique_ptr<CXXX> renderer_;
  std::unique_ptr<Forward> events_;
  std::optional<int32_t> background_;
};

}  // namespace orvel::tool
