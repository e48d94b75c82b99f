// The frame rate as an X screen saver host's "Show frame rate" shows it: frames counted over
// each second, the text "FPS: 59.9". Pure arithmetic, no clock of its own.
#pragma once

#include <string>

namespace orvel::saver {

class FrameRate {
 public:
  // One frame shown at `seconds` (any steady clock).
  void Frame(double seconds);
  // "FPS: N.N": the rate over the last whole second, 0.0 until one has passed.
  std::string Text() const;
  double Rate() const { return rate_; }

 private:
  bool started_ = false;
  double since_ = 0;  // start of the second being counted
  int frames_ = 0;
  double rate_ = 0;
};

}  // namespace orvel::saver
