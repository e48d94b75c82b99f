// Supersampled and tiled pictures of an offscreen view.
#include "export/Picture.h"

#include <algorithm>
#include <string>

namespace orvel {

double PictureScale(int32_t width, int32_t height, int32_t viewWidth, int32_t viewHeight) {
  if (viewWidth < 1 || viewHeight < 1) return 1;
  return std::max(1.0, std::min(double(width) / viewWidth, double(height) / viewHeight));
}

Result<RgbaImage> DrawPicture(LumenOffscreen& view, const PictureOptions& o) {
  using Out = Result<RgbaImage>;
  if (Status st = CheckPictureSize(o.width, o.height, o.supersample); !st)
    return Out::Fail(st.fault());
  auto limit = view.MaxFramebufferSide();
  if (!limit) return Out::Fail(limit.fault());
  int32_t maxSide = o.maxTileSide > 0 ? o.maxTileSide : limit.value();
  if ((o.supersample > 1 || o.progress) && o.maxTileSide <= 0)
    maxSide = std::min(maxSide, kMaxTileSide);
  maxSide = std::min(maxSide, limit.value());
  const TilePlan plan = PlanTiles(o.width, o.height, o.supersample, maxSide);
  if (plan.tiles.empty())
    return Out::Fail(Fault::Of(FaultKind::kFramebufferTooSmall).Count(o.supersample));

  RgbaImage picture;
  picture.width = o.width, picture.height = o.height;
  picture.rgba.assign(size_t(o.width) * size_t(o.height) * 4, 0);

  const LumenCore::PictureFrame framed = view.GetPictureFrame();
  const double fullW = double(o.width) * o.supersample, fullH = double(o.height) * o.supersample;
  if (Status st = view.SetSize(plan.tileWidth, plan.tileHeight); !st) return Out::Fail(st.fault());
  if (o.transparent) view.SetClearAlpha(0);
  const double lineScale = view.LineScale();
  view.SetLineScale(std::max(1.0, o.scale) * o.supersample);

  Status failed = Status::Ok();
  for (const PictureTile& t : plan.tiles) {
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
    FilterTile(pixels.value(), plan.tileWidth, plan.tileHeight, t, o.supersample, o.transparent,
               picture);
    const int32_t done = int32_t(&t - plan.tiles.data()) + 1;
    if (o.progress && !o.progress(done, int32_t(plan.tiles.size()))) {
      failed = Status::Fail(Fault::Of(FaultKind::kCancelled));
      break;
    }
  }
  view.SetPictureFrame(framed);
  view.SetLineScale(lineScale);
  if (!failed) return Out::Fail(failed.fault());
  return picture;
}

}  // namespace orvel
