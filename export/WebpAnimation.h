// Animated WebP files through libwebp's animation encoder: looping forever, lossless
// unless a quality is given.
#pragma once

#include <memory>
#include <optional>

#include "export/AnimationFrames.h"

namespace orvel {

// `quality` 0..100 makes the frames lossy; without, they are lossless and exact.
Result<std::unique_ptr<AnimationEncoder>> NewWebpAnimation(int32_t width, int32_t height,
                                                           const AnimationTiming& timing,
                                                           std::optional<int32_t> quality);

}  // namespace orvel
