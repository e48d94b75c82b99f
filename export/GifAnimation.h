// Animated GIF files (GIF89a) through giflib: looping forever, each frame with its own
// palette from giflib's quantiser, mapped with ordered dithering; a transparent
// animation keeps one palette entry as the key colour of clear pixels.
#pragma once

#include <memory>

#include "export/AnimationFrames.h"

namespace orvel {

Result<std::unique_ptr<AnimationEncoder>> NewGifAnimation(int32_t width, int32_t height,
                                                          const AnimationTiming& timing);

// The GIF frame delay for `fps`: hundredths of a second, at least 2 (viewers slow
// shorter delays down to a tenth).
int GifDelay(double fps);

}  // namespace orvel
