// The frame rate over each second.
#include "saver/FrameRate.h"

#include <cstdio>

namespace orvel::saver {

// The first frame only starts the count; frames at 0, 0.4, 0.8 and 1.2 s then give 3 / 1.2 = 2.5.
void FrameRate::Frame(double seconds) {
  if (!started_) {
    started_ = true;
    since_ = seconds;
    return;
  }
  ++frames_;
  const double elapsed = seconds - since_;
  if (elapsed >= 1) {
    rate_ = frames_ / elapsed;
    frames_ = 0;
    since_ = seconds;
  }
}

std::string FrameRate::Text() const {
  char text[32];
  std::snprintf(text, sizeof text, "FPS: %.1f", rate_);
  return text;
}

}  // namespace orvel::saver
