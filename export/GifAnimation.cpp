// Animated GIF through giflib's writer and quantiser.
#include "export/GifAnimation.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace orvel {
namespace {

// Pixels whose alpha is below this are clear in a transparent GIF.
constexpr uint8_t kAlphaCut = 128;

// 4 x 4 ordered-dither thresholds, 0..15.
constexpr std::array<std::array<int, 4>, 4> kBayer = {
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};
// The dither's reach either way on each channel, in colour steps.
constexpr int kDitherReach = 12;

// giflib calls this for each piece it writes. UserData is the pointer given to EGifOpen, here the
// encoder's bytes_. Returning the full size tells giflib the write succeeded; any other count
// would count as a write error.
int WriteToVector(GifFileType* gif, const GifByteType* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
  out->insert(out->end(), data, data + size);
  return size;
}

// Open must succeed before the first Add; NewGifAnimation sees to that. Each Add then appends one
// complete image, and Finish closes the stream and gives up the bytes. gif_ is null before Open
// and after Finish. giflib holds the address of bytes_, so the object must not be moved or copied
// while gif_ is open.
class GifAnimation final : public AnimationEncoder {
 public:
  GifAnimation(int32_t w, int32_t h, const AnimationTiming& t)
      : width_(w), height_(h), timing_(t) {}
  // An encoder dropped without Finish still owns its giflib handle. Closing writes the trailer
  // through WriteToVector, which works because bytes_ is destroyed only after this body has run.
  ~GifAnimation() override {
    if (gif_) EGifCloseFile(gif_, nullptr);
  }

  Status Open() {
    int error = 0;
    gif_ = EGifOpen(&bytes_, WriteToVector, &error);
    if (!gif_) return Fail(error);
    // The version has to be chosen before the screen descriptor, since that call writes the file's
    // signature.
    EGifSetGifVersion(gif_, true);
    // No global colour map is given, because every frame carries its own.
    if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, nullptr) == GIF_ERROR)
      return Fail(gif_->Error);
    // The application extension that makes viewers loop forever.
    static const GifByteType kNetscape[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // Sub-block number 1, then the repeat count as two bytes, low byte first; a count of 0 means
    // no end.
    static const GifByteType kLoopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof kNetscape, kNetscape) == GIF_ERROR ||
        EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif_) == GIF_ERROR)
      return Fail(gif_->Error);
    return Status::Ok();
  }

  Status Add(const FrameView& f) override {
    if (Status st = CheckFrame(f, width_, height_); !st) return st;
    // Finish has cleared gif_, so a late frame is refused here instead of reaching giflib with a
    // null handle.
    if (!gif_) return Status::Fail(Encoder("the GIF is already finished"));
    const size_t n = size_t(width_) * size_t(height_);
    const bool keyed = timing_.transparent;

    // The palette from the pixels that are shown.
    std::vector<GifByteType> r, g, b;
    r.reserve(n), g.reserve(n), b.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* p = &f.rgba[i * 4];
      // Clear pixels are left out so that their hidden colours take no palette entries.
      if (keyed && p[3] < kAlphaCut) continue;
      r.push_back(p[0]), g.push_back(p[1]), b.push_back(p[2]);
    }
    std::array<GifColorType, 256> palette{};
    // A keyed frame gives up one of the 256 entries to the key colour.
    int colours = keyed ? 255 : 256;
    // Only a keyed frame with every pixel clear gets here. The quantiser is skipped and one black
    // entry stands in as the palette.
    if (r.empty()) {
      colours = 1;
    } else {
      std::vector<GifByteType> unused(r.size());
      // The gathered pixels are passed as a picture one row high, as their places do not matter
      // for the palette. `colours` goes in as the most wanted and comes back as the number made,
      // which may be smaller.
      if (GifQuantizeBuffer(unsigned(r.size()), 1, &colours, r.data(), g.data(), b.data(),
                            unused.data(), palette.data()) == GIF_ERROR)
        return Status::Fail(Encoder("the frame's colours cannot be reduced"));
      colours = std::clamp(colours, 1, keyed ? 255 : 256);
    }
    // The key is the entry just past the real colours: with 200 colours it is 200, and the map
    // below grows to 256. nearestOf searches only entries below `colours`, so a shown pixel can
    // never become clear by mistake.
    const int key = keyed ? colours : -1;
    // giflib makes colour maps only in sizes that are powers of two; 2 is the smallest used here.
    int mapSize = 2;
    while (mapSize < colours + (keyed ? 1 : 0)) mapSize *= 2;

    // Nearest palette entry of each colour on a 5-bit grid, found when first needed.
    nearest_.assign(size_t(1) << 15, -1);
    // Five bits of each channel pick the cell: (200, 100, 50) gives 25, 12 and 6, so cell 25990.
    // The cells hold indices into this frame's palette, which is why they are reset to -1 for each
    // frame.
    auto nearestOf = [&](int cr, int cg, int cb) {
      const size_t cell = size_t((cr >> 3) << 10 | (cg >> 3) << 5 | (cb >> 3));
      int16_t& hit = nearest_[cell];
      if (hit < 0) {
        // The search starts from the middle of the cell, (204, 100, 52) in that example, so the
        // answer does not depend on which of its colours came first.
        const int qr = (cr & ~7) + 4, qg = (cg & ~7) + 4, qb = (cb & ~7) + 4;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < colours; ++i) {
          const int dr = qr - palette[i].Red, dg = qg - palette[i].Green, db = qb - palette[i].Blue;
          // Squared distance with green weighted most and red least. On a tie the lower index
          // stays.
          const int d = 2 * dr * dr + 4 * dg * dg + 3 * db * db;
          if (d < bestDistance) bestDistance = d, best = i;
        }
        hit = int16_t(best);
      }
      return GifPixelType(hit);
    };

    std::vector<GifPixelType> row(static_cast<size_t>(width_));
    ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
    if (!map) return Status::Fail(Encoder("out of memory for a palette"));
    for (int i = 0; i < colours; ++i) map->Colors[i] = palette[i];

    // This block must be written before the image descriptor, because it applies to the image that
    // follows it.
    GraphicsControlBlock control{};
    // With clear pixels the last frame must be wiped first, or it would show through them. An
    // opaque frame covers the whole picture, so nothing needs wiping.
    control.DisposalMode = keyed ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = GifDelay(timing_.fps, count_);
    control.TransparentColor = keyed ? key : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t extensionSize = EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, int(extensionSize), extension) !=
                  GIF_ERROR &&
              EGifPutImageDesc(gif_, 0, 0, width_, height_, false, map) != GIF_ERROR;
    // giflib made its own copy of the map for the image, so this one is freed whether or not the
    // writes succeeded.
    GifFreeMapObject(map);
    for (int32_t y = 0; ok && y < height_; ++y) {
      for (int32_t x = 0; x < width_; ++x) {
        const uint8_t* p = &f.rgba[(size_t(y) * width_ + x) * 4];
        if (keyed && p[3] < kAlphaCut) {
          row[size_t(x)] = GifPixelType(key);
          continue;
        }
        // Thresholds 0 to 15 become offsets from -12 to 12: 0 gives -15 * 12 / 15 = -12, and 7 and
        // 8 both round to 0. All three channels get the same offset, so dithering shifts
        // brightness more than hue. The clamp below keeps the cell index inside the grid.
        const int offset = (kBayer[y & 3][x & 3] * 2 - 15) * kDitherReach / 15;
        row[size_t(x)] =
            nearestOf(std::clamp(p[0] + offset, 0, 255), std::clamp(p[1] + offset, 0, 255),
                      std::clamp(p[2] + offset, 0, 255));
      }
      ok = EGifPutLine(gif_, row.data(), width_) != GIF_ERROR;
    }
    if (!ok) return Fail(gif_->Error);
    // Counted only once the whole frame is written; the count also picks the next frame's delay.
    ++count_;
    return Status::Ok();
  }

  Result<std::vector<uint8_t>> Finish() override {
    using Out = Result<std::vector<uint8_t>>;
    if (count_ == 0) return Out::Fail(Fault::Of(FaultKind::kNoFrames));
    int error = 0;
    // Closing writes the trailer, so it comes before the bytes are handed over. gif_ is cleared
    // before the result is checked, so the destructor cannot close it again.
    const int closed = EGifCloseFile(gif_, &error);
    gif_ = nullptr;
    if (closed == GIF_ERROR) return Out::Fail(Encoder(GifErrorString(error)));
    return std::move(bytes_);
  }

 private:
  static Fault Encoder(const char* text) {
    return Fault::Of(FaultKind::kAnimationEncoder)
        .Field("GIF")
        .Detail(text ? text : "cannot be written");
  }
  static Status Fail(int error) { return Status::Fail(Encoder(GifErrorString(error))); }

  int32_t width_, height_;
  AnimationTiming timing_;
  int count_ = 0;
  GifFileType* gif_ = nullptr;
  std::vector<uint8_t> bytes_;
  std::vector<int16_t> nearest_;
};

}  // namespace

int GifDelay(double fps, int64_t k) {
  // Hundredths from the start to frame k, a hair above so that exact multiples stay exact.
  const auto until = [fps](int64_t frame) {
    // At 30 frames a second the first ends are 3, 6 and 10, so the delays are 3, 3 and 4: rounding
    // the ends rather than the delays stops errors from adding up.
    return int64_t(std::floor(double(frame) * 100.0 / fps + 1e-9));
  };
  // The upper bound is the largest value the file's 16-bit delay field holds.
  return int(std::clamp<int64_t>(until(k + 1) - until(k), 2, 65535));
}

Result<std::unique_ptr<AnimationEncoder>> NewGifAnimation(int32_t width, int32_t height,
                                                          const AnimationTiming& timing) {
  using Out = Result<std::unique_ptr<AnimationEncoder>>;
  // The format stores each side in 16 bits.
  if (width < 1 || height < 1 || width > 65535 || height > 65535)
    return Out::Fail(Fault::Of(FaultKind::kAnimationSize).Field("GIF").Limit(65535));
  // Written as a negated comparison so that NaN is refused along with zero and negative speeds.
  if (!(timing.fps > 0)) return Out::Fail(Fault::Of(FaultKind::kAnimationSpeed));
  auto encoder = std::make_unique<GifAnimation>(width, height, timing);
  if (Status st = encoder->Open(); !st) return Out::Fail(st.fault());
  return std::unique_ptr<AnimationEncoder>(std::move(encoder));
}

}  // namespace orvel
