// PNG pictures of orvel-scene: a frame read from a view, encoded in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "render/LumenCore.h"
#include "scene/Result.h"

namespace orvel::tool {

// The PNG bytes of `image`, scaled smoothly to `width` x `height` when that differs from
// its own size.
Result<std::vector<uint8_t>> EncodePng(const RgbImage& image, int32_t width, int32_t height);

}  // namespace orvel::tool
