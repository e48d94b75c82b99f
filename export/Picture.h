// Pictures of an offscreen view at any size up to kMaxPictureSide: drawn supersampled and
// box-filtered, in tiles when the framebuffer cannot hold the whole, with a transparent
// background (framing: export/Framing).
#pragma once

#include <cstdint>
#include <functional>

#include "export/PictureFilter.h"
#include "render/LumenOffscreen.h"
#include "scene/Result.h"

namespace orvel {

struct PictureOptions {
  int32_t width = 640, height = 480;
  int32_t supersample = 1;   // each pixel the mean of n x n drawn pixels
  bool transparent = false;  // background alpha 0, colours straight
  int32_t maxTileSide = 0;   // 0: the GL's limit, at most kMaxTileSide when supersampled
                             // or followed by `progress`
  // How many times larger the picture is than the view it shows (PictureScale): lines and
  // points are drawn that much wider, and `supersample` times more, so wires and the grid
  // look as in the view.
  double scale = 1;
  // Called after each tile with the tiles done and their count; false stops the drawing
  // (FaultKind::kCancelled).
  std::function<bool(int32_t done, int32_t total)> progress;
};

// A `width` x `height` picture's scale to a `viewWidth` x `viewHeight` view: the smaller of
// the two sides' ratios, at least 1 (a picture smaller than the view keeps 1-pixel lines).
double PictureScale(int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight);

// Takes the next band of a picture's rows: `rows` (the picture's width, some of its rows)
// from picture row `top` (0 the top row); a fault stops the drawing with it.
using PictureRows = std::function<Status(const RgbaImage& rows, int32_t top)>;

// Draws as DrawPicture does, one row of tiles at a time from the top, and hands each row of
// tiles' finished rows to `rows` in order; only that band is held. Cancelled by the
// progress (FaultKind::kCancelled) or by `rows`, it draws no further.
Status DrawPictureRows(LumenOffscreen& view, const PictureOptions& options,
                       const PictureRows& rows);

// Draws the view's scene (its events' Draw, with the camera as it stands) into a picture.
// Checks the size first (CheckPictureSize). Afterwards the view has the tiles' size, its
// picture frame and line scale as before, and a clear alpha of 0 when the picture was
// transparent.
Result<RgbaImage> DrawPicture(LumenOffscreen& view, const PictureOptions& options);

}  // namespace orvel
