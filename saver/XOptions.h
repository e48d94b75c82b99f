// The screensaver's options for running inside an X screen saver host: which window to
// draw into, the scene, and the spin for this run. Read only from command lines that do not
// start with a settings or run mode character.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "scene/Result.h"

namespace orvel::saver {

struct XRunOptions {
  // The window to draw into; 0 is the root window.
  unsigned long window = 0;
  // The window as the command line or XSCREENSAVER_WINDOW gave it (hexadecimal stays
  // hexadecimal), for messages; empty for the root window.
  std::string windowName;
  std::optional<std::string> scene;
  std::optional<float> speed;
  std::optional<std::array<float, 3>> axes;  // SpinX, SpinY, SpinZ
  bool fps = false;                          // the frame rate drawn in a corner
};

// What the words after the program name ask for, given the value of XSCREENSAVER_WINDOW
// (nullptr when unset):
// - nullopt: no window to draw into (no -root, no -window-id, no XSCREENSAVER_WINDOW), or
//   only the environment names one and the words are not all options: not ours, the
//   program ends as it always did;
// - a failure: -root or -window-id was given but the words are wrong (the message says why);
// - else the options. -window-id (or --window-id) names the window, decimal or 0x-hex;
//   -root takes XSCREENSAVER_WINDOW when it is set, else the root window; without either,
//   XSCREENSAVER_WINDOW alone names it. -fps asks for the frame rate in a corner. Each
//   option may be written with one dash or two.
std::optional<Result<XRunOptions>> ParseXRunOptions(const std::vector<std::string>& words,
                                                    const char* screensaverWindow);

// An X window id: decimal or 0x-hexadecimal, 1 to 0xFFFFFFFF.
std::optional<unsigned long> ParseWindowId(const std::string& text);

}  // namespace orvel::saver
