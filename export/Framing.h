// Pictures framed on the scene's own geometry: the points every object, text and the model
// draw (FramePoints), measured exactly in the camera's space of the chosen view, and the
// camera placed so that they fill the picture less a small margin, whatever their size and
// distance. One framing for the render command's --fit, thumbnails, the turntable and the
// editor's "Вписать сцену".
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "render/LumenOffscreen.h"
#include "scene/Result.h"

namespace orvel {

// The frames of a turn that one framing must hold whole: before frame k's drawing is
// measured, pose(k) sets the scene to that frame (a turntable's angle).
struct FramingTurn {
  int32_t frames = 0;  // 0: only the next frame as it stands
  std::function<void(int32_t)> pose;
};

// The angle of frame k of a turn of `frames` frames, in degrees: the last frame is one step
// before the first, so the loop has no seam.
inline float TurnAngle(int32_t k, int32_t frames) { return float(double(k) * 360.0 / frames); }

// At most this many frames of a turn are measured; a longer turn is measured at as many
// frames spread evenly over it.
inline constexpr int32_t kMaxMeasuredTurnFrames = 90;

// Frames the camera on what the view's next frame draws, or on every frame of `turn`: the
// camera moved along its own axes so everything lies in front of it, and the picture zoomed
// and moved so the drawn silhouette's box fills (1 - 2 * margin) of the picture on the
// tighter of its two ways and is centred (in a perspective view the points are projected
// exactly, so the silhouette fills the picture as an ortho view would). Sets the view's
// picture frame for a `width` x `height` picture; the grid does not count. Fails with
// FaultKind::kNothingToFrame, the frame left as it was, when nothing is drawn.
Status FitPicture(LumenOffscreen& view, int32_t width, int32_t height, const FramingTurn& turn = {},
                  double margin = 0.05);

// The centre of the box around what the view's next frame draws, in the scene's own
// coordinates: the point a framed turntable turns about. Fails with FaultKind::kNothingToFrame when
// nothing is drawn.
Result<std::array<double, 3>> SceneCentre(LumenOffscreen& view);

}  // namespace orvel
