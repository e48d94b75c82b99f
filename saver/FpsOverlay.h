// "Show frame rate" in an X screen saver host: the rate in the bottom-left corner of the
// picture, white on a black box, in the X server's fixed font, as the host's own hacks
// show it. Drawn with the window's GLX context current, after the scene.
#pragma once

#include "saver/FrameRate.h"

namespace orvel::saver {

class FpsOverlay {
 public:
  FpsOverlay() = default;
  ~FpsOverlay();
  FpsOverlay(const FpsOverlay&) = delete;
  FpsOverlay& operator=(const FpsOverlay&) = delete;

  // Counts this frame and draws the rate over the `width` x `height` picture.
  void Draw(int width, int height);

 private:
  bool Load();

  FrameRate rate_;
  bool tried_ = false;
  unsigned lists_ = 0;  // GLuint: a display list for each character from ' ' to '~'
  int ascent_ = 0, descent_ = 0, charWidth_ = 0;
};

}  // namespace orvel::saver
