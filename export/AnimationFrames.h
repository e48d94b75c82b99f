// Animations written frame by frame: each frame is handed over as it is drawn and
// encoded at once, so memory holds the encoded file, not the frames.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scene/Result.h"

namespace orvel {

// One frame's pixels: top row first, red, green, blue, alpha (straight), width * 4 bytes
// a row.
struct FrameView {
  int32_t width = 0, height = 0;
  std::span<const uint8_t> rgba;
};

// How the frames are shown: frames per second (above 0), and whether alpha counts.
struct AnimationTiming {
  double fps = 30;
  bool transparent = false;
};

// An animation encoded in memory: frames added in order, then the file's bytes.
class AnimationEncoder {
 public:
  virtual ~AnimationEncoder() = default;
  // Adds the next frame; every frame has the size of the first.
  virtual Status Add(const FrameView& frame) = 0;
  // The whole file, once every frame is in.
  virtual Result<std::vector<uint8_t>> Finish() = 0;
};

// Fails for a frame whose size or pixel count does not match `width` x `height`.
inline Status CheckFrame(const FrameView& f, int32_t width, int32_t height) {
  if (f.width != width || f.height != height || width < 1 || height < 1)
    return Status::Fail(Fault::Of(FaultKind::kFrameSize));
  if (f.rgba.size() < size_t(width) * size_t(height) * 4)
    return Status::Fail(Fault::Of(FaultKind::kFrameShort));
  return Status::Ok();
}

}  // namespace orvel
