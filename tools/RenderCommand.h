// The render subcommand of orvel-scene: draws a scene file into a BMP or PNG file with no
// display.
#pragma once

#include <string>
#include <vector>

// True when `path` ends in ".png", in any case: render writes PNG there, BMP elsewhere.
bool IsPngName(const std::string& path);

// args are the words after "render": SCENE OUT [--size WxH] [--view NAME] [--no-grid]
// [--model FILE]. Returns the process exit status: 0 written, 1 bad scene or model file,
// 2 wrong arguments, 3 OUT cannot be written, 4 no GL to draw with. Messages go to stderr.
int RunRenderCommand(const std::vector<std::string>& args);
