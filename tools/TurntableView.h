// The screensaver's spinning scene drawn offscreen, one chosen angle at a time: its own
// renderer without the credit text, in its own view or a chosen one, with the model (a
// point list or a mesh) turned along with the objects.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "render/LumenOffscreen.h"
#include "render/ModelGroups.h"
#include "scene/Result.h"

namespace orvel::saver {
class CXXX;
}

namespace orvel::tool {

// The screensaver's own view: the eye of its set-up, an ortho projection.
inline constexpr int32_t kSaverView = -1;

class TurntableView {
 public:
  TurntableView(int32_t width, int32_t height);
  ~TurntableView();

  LumenOffscreen& View() { return view_; }

  // Sets the renderer up and draws the first frame, then takes `viewValue` (kSaverView, 0
  // perspective, 2..7 the preset views) and the spin axes. Fails only when there is no GL.
  Status Prepare(int32_t viewValue, const std::array<float, 3>& axes);
  // The spin of the following frames, in degrees about the axes.
  void SetAngle(float degrees);
  // The point the spin turns about (the origin until set).
  void SetCentre(const std::array<double, 3>& centre);

 private:
  class Forward;
  LumenOffscreen view_;
  std::unique_ptr<saver::CXXX> renderer_;
  std::unique_ptr<Forward> events_;
};

}  // namespace orvel::tool
