// Supersampled and tiled pictures of an offscreen view.
#include "export/Picture.h"

#include <algorithm>
#include <string>

namespace orvel {

double PictureScale(int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight) {
  if (viewWidth < 1 || viewHeight < 1) return 1;
  return std::max(1.0, std::min(double(width) / viewWidth, double(height) / viewHeight));
}

Status DrawPictureRows(LumenOffscreen& view, const PictureOptions& o, const PictureRows& sink) {
  if (Status st = CheckPictureSize(o.width, o.height, o.supersample); !st) return st;
  auto limit = view.MaxFramebufferSide();
  if (!limit) return Status::Fail(limit.fault());
  int32_t maxSide = o.maxTileSide > 0 ? o.maxTileSide : limit.value();
  if ((o.supersample > 1 || o.progress) && o.maxTileSide <= 0)
    maxSide = std::min(maxSide, kMaxTileSide);
  maxSide = std::min(maxSide, limit.value());
  const TilePlan plan = PlanTiles(o.width, o.height, o.supersample, maxSide);
  if (plan.tiles.empty())
    return Status::Fail(Fault::Of(FaultKind::kFramebufferTooSmall).Count(o.supersample));

  const LumenCore::PictureFrame framed = view.GetPictureFrame();
  const double fullW = double(o.width) * o.supersample, fullH = double(o.height) * o.supersample;
  if (Status st = view.SetSize(plan.tileWidth, plan.tileHeight); !st) return st;
  if (o.transparent) view.SetClearAlpha(0);
  const double lineScale = view.LineScale();
  view.SetLineScale(std::max(1.0, o.scale) * o.supersample);

  // The plan lists the bottom row of tiles first; the rows of the picture are handed on
  // from the top, so the rows of tiles are drawn from the top.
  const size_t perRow =
      size_t((int64_t(o.width) * o.supersample + plan.tileWidth - 1) / plan.tileWidth);
  const size_t tileRows = plan.tiles.size() / perRow;
  const int32_t total = int32_t(plan.tiles.size());
  int32_t done = 0;
  RgbaImage band;
  band.width = o.width;
  Status failed = Status::Ok();
  for (size_t r = tileRows; r-- > 0 && failed;) {
    // The picture's rows this row of tiles covers, counted from the bottom.
    const int32_t bottom = plan.tiles[r * perRow].y / o.supersample;
    band.height = std::min(plan.tileHeight / o.supersample, o.height - bottom);
    band.rgba.assign(size_t(band.width) * size_t(band.height) * 4, 0);
    for (size_t k = 0; k < perRow && failed; ++k) {
      const PictureTile& t = plan.tiles[r * perRow + k];
      LumenCore::PictureFrame f = framed;
      if (plan.tiles.size() > 1) {
        // The tile's part of the picture, -1..1 across the whole, stretched over the frame.
        const double x0 = 2 * t.x / fullW - 1, x1 = 2 * (t.x + plan.tileWidth) / fullW - 1;
        const double y0 = 2 * t.y / fullH - 1, y1 = 2 * (t.y + plan.tileHeight) / fullH - 1;
        const double ax = 2 / (x1 - x0), ay = 2 / (y1 - y0);
        const double bx = -(x0 + x1) / 2 * ax, by = -(y0 + y1) / 2 * ay;
        f.zoom = {ax * framed.zoom[0], ay * framed.zoom[1]};
        f.shift = {ax * framed.shift[0] + bx, ay * framed.shift[1] + by};
        f.aspect = fullW / fullH;
      }
      view.SetPictureFrame(f);
      failed = view.DrawFrame();
      if (!failed) break;
      auto pixels = view.ReadFrameRGBA();
      if (!pixels) {
        failed = Status::Fail(pixels.fault());
        break;
      }
      // The band is the part of the picture above `bottom`: the tile sits at its foot.
      FilterTile(pixels.value(), plan.tileWidth, plan.tileHeight, {t.x, 0}, o.supersample,
                 o.transparent, band);
      ++done;
      if (o.progress && !o.progress(done, total))
        failed = Status::Fail(Fault::Of(FaultKind::kCancelled));
    }
    if (failed) failed = sink(band, o.height - bottom - band.height);
  }
  view.SetPictureFrame(framed);
  view.SetLineScale(lineScale);
  return failed;
}

Result<RgbaImage> DrawPicture(LumenOffscreen& view, const PictureOptions& o) {
  RgbaImage picture;
  picture.width = o.width, picture.height = o.height;
  const Status st = DrawPictureRows(view, o, [&picture](const RgbaImage& band, int32_t top) {
    if (picture.rgba.empty())
      picture.rgba.assign(size_t(picture.width) * size_t(picture.height) * 4, 0);
    std::copy(band.rgba.begin(), band.rgba.end(),
              picture.rgba.begin() + ptrdiff_t(size_t(top) * size_t(picture.width) * 4));
    return Status::Ok();
  });
  if (!st) return Result<RgbaImage>::Fail(st.fault());
  return picture;
}

}  // namespace orvel
