// Size rules, tiles and the box filter of supersampled pictures.
#include "export/PictureFilter.h"

#include <algorithm>
#include <string>

namespace orvel {

Status CheckPictureSize(int32_t width, int32_t height, int32_t supersample) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // The sides are tested before the supersampling, so a request wrong in several ways reports its
  // size first, as text such as "640x0".
  if (width < 1 || height < 1)
    return Status::Fail(Fault::Of(FaultKind::kPictureNotPositive).Field(size));
  if (width > kMaxPictureSide || height > kMaxPictureSide)
    return Status::Fail(Fault::Of(FaultKind::kPictureTooLarge).Field(size).Limit(kMaxPictureSide));
  if (supersample < 1 || supersample > kMaxSupersample)
    return Status::Fail(
        Fault::Of(FaultKind::kSupersample).Count(supersample).Limit(kMaxSupersample));
  return Status::Ok();
}

TilePlan PlanTiles(int32_t width, int32_t height, int32_t n, int32_t maxSide) {
  TilePlan plan;
  // An empty plan means no tile can hold even one n x n block; DrawPictureRows turns it into a
  // fault.
  if (width < 1 || height < 1 || n < 1 || maxSide < n) return plan;
  const int64_t fullW = int64_t(width) * n, fullH = int64_t(height) * n;
  // Rounded down to a multiple of n so that no block is split between tiles: a limit of 4096 with
  // n = 3 gives 4095.
  const int32_t side = maxSide / n * n;
  plan.tileWidth = int32_t(std::min<int64_t>(fullW, side));
  plan.tileHeight = int32_t(std::min<int64_t>(fullH, side));
  // Every tile has the same size, so the last ones may overhang: 3000 pixels at n = 3 are 9000
  // across, with tiles at 0, 4095 and 8190. FilterTile drops the overhang.
  for (int64_t y = 0; y < fullH; y += plan.tileHeight)
    for (int64_t x = 0; x < fullW; x += plan.tileWidth)
      plan.tiles.push_back({int32_t(x), int32_t(y)});
  return plan;
}

void FilterTile(std::span<const uint8_t> tile, int32_t tileWidth, int32_t tileHeight,
                PictureTile at, int32_t n, bool straightAlpha, RgbaImage& out) {
  // Sizes that do not match the buffers leave `out` untouched, with no report to the caller.
  if (n < 1 || tileWidth < n || tileHeight < n ||
      tile.size() < size_t(tileWidth) * size_t(tileHeight) * 4 ||
      out.rgba.size() < size_t(out.width) * size_t(out.height) * 4)
    return;
  const int32_t blocksX = tileWidth / n, blocksY = tileHeight / n;
  const int32_t firstX = at.x / n, firstY = at.y / n;  // the blocks' place in the picture
  // At kMaxSupersample a block has 64 pixels, and its largest weighted sum, 64 * 255 * 255 =
  // 4161600, fits well within 32 bits.
  const uint32_t count = uint32_t(n) * uint32_t(n);
  for (int32_t by = 0; by < blocksY; ++by) {
    const int32_t pictureRowFromBottom = firstY + by;
    if (pictureRowFromBottom >= out.height) break;
    // The tile counts rows from the bottom and `out` from the top, so row 0 from the bottom lands
    // on out.height - 1.
    uint8_t* row = &out.rgba[size_t(out.height - 1 - pictureRowFromBottom) * out.width * 4];
    for (int32_t bx = 0; bx < blocksX; ++bx) {
      const int32_t px = firstX + bx;
      if (px >= out.width) break;
      uint32_t sum[4] = {0, 0, 0, 0}, weighted[3] = {0, 0, 0};
      for (int32_t y = 0; y < n; ++y) {
        const uint8_t* p = &tile[(size_t(by * n + y) * tileWidth + size_t(bx) * n) * 4];
        for (int32_t x = 0; x < n; ++x, p += 4) {
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
          for (int c = 0; c < 3; ++c) weighted[c] += uint32_t(p[c]) * p[3];
        }
      }
      uint8_t* o = &row[size_t(px) * 4];
      if (!straightAlpha) {
        // Adding half the count rounds to nearest: for n = 2 a sum of 10 gives (10 + 2) / 4 = 3.
        for (int c = 0; c < 3; ++c) o[c] = uint8_t((sum[c] + count / 2) / count);
        o[3] = 255;
      } else if (sum[3] == 0) {
        // A wholly clear block has no weight to divide by, so it is written as clear black.
        o[0] = o[1] = o[2] = o[3] = 0;
      } else {
        // For n = 2, one pixel of red 200 at alpha 255 beside three clear ones gives (51000 + 127)
        // / 255 = 200, where a plain mean would give 50. Its alpha becomes (255 + 2) / 4 = 64.
        for (int c = 0; c < 3; ++c)
          o[c] = uint8_t(std::min<uint32_t>(255, (weighted[c] + sum[3] / 2) / sum[3]));
        o[3] = uint8_t((sum[3] + count / 2) / count);
      }
    }
  }
}

}  // namespace orvel
