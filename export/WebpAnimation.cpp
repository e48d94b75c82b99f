// Animated WebP through WebPAnimEncoder.
#include "export/WebpAnimation.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <cmath>
#include <string>

namespace orvel {
namespace {

// A failure of libwebp, in its own words.
Fault Encoder(const char* text) {
  return Fault::Of(FaultKind::kAnimationEncoder).Field("WebP").Detail(text ? text : "");
}

// Open must succeed before Add or Finish, as both use encoder_ without testing it. Each Add passes
// one frame with its start time, and Finish passes the end time and assembles the file.
class WebpAnimation final : public AnimationEncoder {
 public:
  WebpAnimation(int32_t w, int32_t h, double fps) : width_(w), height_(h), fps_(fps) {}
  ~WebpAnimation() override {
    if (encoder_) WebPAnimEncoderDelete(encoder_);
  }

  Status Open(std::optional<int32_t> quality) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options))
      return Status::Fail(Encoder("libwebp version mismatch"));
    options.anim_params.loop_count = 0;  // forever
    options.anim_params.bgcolor = 0x00000000;
    // Frames are whole pictures, so the decoder needs no earlier frame to show one.
    options.allow_mixed = 0;
    encoder_ = WebPAnimEncoderNew(width_, height_, &options);
    if (!encoder_) return Status::Fail(Encoder("libwebp cannot make an animation of this size"));
    if (!WebPConfigInit(&config_)) return Status::Fail(Encoder("libwebp version mismatch"));
    if (quality) {
      config_.lossless = 0;
      config_.quality = float(*quality);
    } else {
      config_.lossless = 1;
      config_.quality = 50;  // effort of the lossless coder: moderate
      config_.method = 2;
      config_.exact = 1;  // colours under clear pixels stay as drawn
    }
    if (!WebPValidateConfig(&config_)) return Status::Fail(Encoder("libwebp refuses the settings"));
    return Status::Ok();
  }

  Status Add(const FrameView& f) override {
    if (Status st = CheckFrame(f, width_, height_); !st) return st;
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return Status::Fail(Encoder("libwebp version mismatch"));
    // Must be set before the import, which fills the ARGB or the YUV planes according to it; the
    // lossless coder works on ARGB.
    picture.use_argb = 1;
    picture.width = width_, picture.height = height_;
    if (!WebPPictureImportRGBA(&picture, f.rgba.data(), width_ * 4)) {
      WebPPictureFree(&picture);
      return Status::Fail(Encoder("out of memory for a WebP frame"));
    }
    // The picture can be freed before the result is tested, because the error text comes from the
    // encoder, not from the picture.
    const int ok = WebPAnimEncoderAdd(encoder_, &picture, Timestamp(count_), &config_);
    WebPPictureFree(&picture);
    if (!ok) return Status::Fail(Encoder(WebPAnimEncoderGetError(encoder_)));
    // Counts accepted frames only, so a refused frame leaves no gap in the times.
    ++count_;
    return Status::Ok();
  }

  Result<std::vector<uint8_t>> Finish() override {
    using Out = Result<std::vector<uint8_t>>;
    if (count_ == 0) return Out::Fail(Fault::Of(FaultKind::kNoFrames));
    // A null frame marks the end and so gives the last frame its duration: 3 frames at 25 fps
    // start at 0, 40 and 80 ms, and this passes 120.
    if (!WebPAnimEncoderAdd(encoder_, nullptr, Timestamp(count_), nullptr))
      return Out::Fail(Encoder(WebPAnimEncoderGetError(encoder_)));
    WebPData data;
    WebPDataInit(&data);
    if (!WebPAnimEncoderAssemble(encoder_, &data))
      return Out::Fail(Encoder(WebPAnimEncoderGetError(encoder_)));
    // Copied out because the assembled data belongs to libwebp and is released by the clear that
    // follows.
    std::vector<uint8_t> bytes(data.bytes, data.bytes + data.size);
    WebPDataClear(&data);
    return bytes;
  }

 private:
  // Milliseconds at which frame `k` starts.
  int Timestamp(int k) const { return int(std::lround(k * 1000.0 / fps_)); }

  int32_t width_, height_;
  double fps_;
  // Also the index of the next frame. Times are computed from it rather than summed from rounded
  // durations, so rounding does not add up: at 30 fps the frames start at 0, 33, 67 and 100 ms.
  int count_ = 0;
  // Owned by this object and null until Open creates it, so the destructor also suits an Open that
  // failed early.
  WebPAnimEncoder* encoder_ = nullptr;
  WebPConfig config_{};
};

}  // namespace

Result<std::unique_ptr<AnimationEncoder>> NewWebpAnimation(int32_t width, int32_t height,
                                                           const AnimationTiming& timing,
                                                           std::optional<int32_t> quality) {
  using Out = Result<std::unique_ptr<AnimationEncoder>>;
  if (width < 1 || height < 1 || width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION)
    return Out::Fail(Fault::Of(FaultKind::kAnimationSize).Field("WebP").Limit(WEBP_MAX_DIMENSION));
  // Written as a negation so that NaN is refused along with zero and negative speeds; Timestamp
  // divides by this value.
  if (!(timing.fps > 0)) return Out::Fail(Fault::Of(FaultKind::kAnimationSpeed));
  auto encoder = std::make_unique<WebpAnimation>(width, height, timing.fps);
  if (Status st = encoder->Open(quality); !st) return Out::Fail(st.fault());
  return std::unique_ptr<AnimationEncoder>(std::move(encoder));
}

}  // namespace orvel
