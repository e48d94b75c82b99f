// Pictures of an offscreen view at any size up to kMaxPictureSide: drawn supersampled and
// box-filtered, in tiles when the framebuffer cannot hold the whole, with a transparent
// background, or with the camera framed on everything drawn.
#pragma once

#include <cstdint>

#include "export/PictureFilter.h"
#include "render/LumenOffscreen.h"
#include "scene/Result.h"

namespace orvel {

struct PictureOptions {
  int32_t width = 640, height = 480;
  int32_t supersample = 1;   // each pixel the mean of n x n drawn pixels
  bool transparent = false;  // background alpha 0, colours straight
  int32_t maxTileSide = 0;   // 0: the GL's limit, at most kMaxTileSide when supersampled
};

// Draws the view's scene (its events' Draw, with the camera as it stands) into a picture.
// Checks the size first (CheckPictureSize). Afterwards the view has the tiles' size, its
// picture frame as before, and a clear alpha of 0 when the picture was transparent.
Result<RgbaImage> DrawPicture(LumenOffscreen& view, const PictureOptions& options);

// Frames the camera on everything the view's next frame draws: the camera moved along its
// line of sight so the scene lies in front of it, then the picture zoomed and moved so the
// drawn points' box fills (1 - 2 * margin) of the picture's longer way and is centred.
// Sets the view's picture frame for a `width` x `height` picture; nothing drawn leaves
// the frame as it was.
Status FitPicture(LumenOffscreen& view, int32_t width, int32_t height, double margin = 0.05);

}  // namespace orvel
