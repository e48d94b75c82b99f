// Animated GIF files (GIF89a) through giflib: looping forever, each frame with its own
// palette from giflib's quantiser, mapped with ordered dithering; a transparent
// animation keeps one palette entry as the key colour of clear pixels.
#pragma once

#include <memory>

#include "export/AnimationFrames.h"

namespace orvel {

Result<std::unique_ptr<AnimationEncoder>> NewGifAnimation(int32_t width, int32_t height,
                                                          const AnimationTiming& timing);

// The GIF delay of frame `k` at `fps`, in hundredths of a second: the delays spread so
// that the first k frames last k / fps to the hundredth below (3, 3, 4, 3, 3, 4 ... at
// 30 frames a second), each at least 2 (viewers slow shorter delays down to a tenth).
int GifDelay(double fps, int64_t k);

}  // namespace orvel
