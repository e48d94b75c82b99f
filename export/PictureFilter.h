// Pictures larger or smoother than one framebuffer: the size rules, the tiles a picture is
// drawn in, and the box filter that turns supersampled tiles into the picture. Pure: no GL.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "scene/Result.h"

namespace orvel {

// A picture with straight (not premultiplied) alpha, top row first, red, green, blue,
// alpha per pixel.
struct RgbaImage {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> rgba;
  const uint8_t* At(int32_t x, int32_t y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

inline constexpr int32_t kMaxSupersample = 8;
// The longest side of a picture, whatever the supersampling.
inline constexpr int32_t kMaxPictureSide = 16384;
// The largest framebuffer side a supersampled picture is drawn in; larger pictures are
// drawn in tiles, so the memory a picture takes stays near its own size.
inline constexpr int32_t kMaxTileSide = 4096;

// Why a picture of `width` x `height` drawn `supersample` times larger cannot be made, or
// Ok: each side 1 to kMaxPictureSide, supersample 1 to kMaxSupersample.
Status CheckPictureSize(int32_t width, int32_t height, int32_t supersample);

// One tile: its lower left corner in the supersampled picture, counted from the bottom
// row as GL counts.
struct PictureTile {
  int32_t x, y;
};
struct TilePlan {
  int32_t tileWidth = 0, tileHeight = 0;  // every tile's framebuffer size
  std::vector<PictureTile> tiles;         // bottom row of tiles first, left to right
};
// The tiles that cover the `width` * n by `height` * n picture with framebuffers of at
// most `maxSide` on a side, each a whole number of n x n blocks. One tile when it fits.
TilePlan PlanTiles(int32_t width, int32_t height, int32_t n, int32_t maxSide);

// Box-filters one tile's framebuffer pixels (bottom row first, RGBA) into `out`: each
// n x n block becomes one pixel. With `straightAlpha` the colours are averaged weighted by
// their alpha (the transparent background does not darken edges) and alpha is the
// block's mean; without, colours are plain means and alpha is 255. Blocks outside `out`
// are left out.
void FilterTile(std::span<const uint8_t> tile, int32_t tileWidth, int32_t tileHeight,
                PictureTile at, int32_t n, bool straightAlpha, RgbaImage& out);

}  // namespace orvel
