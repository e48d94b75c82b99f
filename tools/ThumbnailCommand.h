// The thumbnail subcommand of orvel-scene: a small PNG picture of a scene or mesh file for
// file managers, ready quickly for any input.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orvel::tool {

// The most subdivisions a thumbnail draws a sphere, cone, cylinder or torus with.
inline constexpr int32_t kThumbnailSubdivisions = 48;
// The largest --size (the freedesktop thumbnail sizes go up to 1024).
inline constexpr int32_t kThumbnailMaxSize = 1024;

// The picture's size for a longer side of `size`: the start-up view's 4:3 shape.
struct ThumbnailShape {
  int32_t width, height;
};
ThumbnailShape ThumbnailSize(int32_t size);

}  // namespace orvel::tool

// args are the words after "thumbnail": [--size N] IN OUT.png. Returns the exit status:
// 0 written, 1 IN is not a readable scene or mesh file, 2 wrong arguments, 3 OUT cannot be written,
// 4 no GL to draw with. Messages go to stderr.
int RunThumbnailCommand(const std::vector<std::string>& args);
