// The turntable subcommand of orvel-scene: the screensaver's spin over one full turn,
// written as an animation (WebP, GIF, PNG frames, MP4 or WebM) with no display.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace orvel::tool {

// Spin axes from "x", "yz", "XYZ"...: each of x, y, z at most once, at least one.
std::optional<std::array<float, 3>> ParseAxes(const std::string& text);

// The spin of frame `k` of `frames`: k / frames of a full turn, so the last frame is one
// step before the first and the loop shows no frame twice.
float TurntableAngle(int k, int frames);

}  // namespace orvel::tool

// args are the words after "turntable". Returns the exit status: 0 written, 1 a bad
// scene or model file or a missing ffmpeg, 2 wrong arguments, 3 OUT cannot be written,
// 4 no GL to draw with. Ended by SIGINT or SIGTERM, it removes what it began and dies of
// the signal. Messages go to stderr; progress too, when stderr is a terminal.
int RunTurntableCommand(const std::vector<std::string>& args);
