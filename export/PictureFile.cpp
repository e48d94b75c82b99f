// PNG and JPEG through Qt's image writer, BMP through the snapshot's own encoder.
#include "export/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cctype>

#include "export/BmpEncoder.h"

namespace orvel {

namespace {

// PNG or JPEG bytes of `image` through Qt's image writer.
Result<std::vector<uint8_t>> Write(const QImage& image, PictureFormat format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format == PictureFormat::kPng ? "png" : "jpeg");
  writer.setQuality(format == PictureFormat::kJpeg ? 92 : kFastPngQuality);
  if (!writer.write(image))
    return Result<std::vector<uint8_t>>::Fail(
        Fault::Of(FaultKind::kPictureEncoder)
            .Field(format == PictureFormat::kPng ? "PNG" : "JPEG")
            .Detail(writer.errorString().toStdString()));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfName(const std::string& name) {
  const auto dot = name.find_last_of("./");
  if (dot == std::string::npos || name[dot] != '.') return std::nullopt;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") return PictureFormat::kPng;
  if (ext == "jpg" || ext == "jpeg") return PictureFormat::kJpeg;
  if (ext == "bmp") return PictureFormat::kBmp;
  return std::nullopt;
}

Result<std::vector<uint8_t>> EncodePicture(const RgbaImage& picture, PictureFormat format,
                                           bool keepAlpha) {
  using Out = Result<std::vector<uint8_t>>;
  const int32_t w = picture.width, h = picture.height;
  if (w < 1 || h < 1 || picture.rgba.size() < size_t(w) * size_t(h) * 4)
    return Out::Fail(Fault::Of(FaultKind::kNoPicture));
  if (format == PictureFormat::kBmp) {
    // Bottom row first, red, green, blue, rows padded as the file stores them.
    const size_t stride = size_t(BmpRowStride(w));
    std::vector<uint8_t> rows(stride * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* in = picture.At(0, h - 1 - y);
      uint8_t* out = &rows[size_t(y) * stride];
      for (int32_t x = 0; x < w; ++x, in += 4, out += 3) std::copy(in, in + 3, out);
    }
    return EncodeBmp(w, h, rows);
  }
  const QImage straight(picture.rgba.data(), w, h, w * 4, QImage::Format_RGBA8888);
  const QImage image = (keepAlpha && format == PictureFormat::kPng)
                           ? straight
                           : straight.convertToFormat(QImage::Format_RGB888);
  return Write(image, format);
}

Result<std::vector<uint8_t>> EncodePng(const RgbImage& image, int32_t width, int32_t height) {
  using Out = Result<std::vector<uint8_t>>;
  if (image.width < 1 || image.height < 1 ||
      image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return Out::Fail(Fault::Of(FaultKind::kNoPicture));
  QImage frame(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  const QImage picture =
      (width == image.width && height == image.height)
          ? frame
          : frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return Write(picture, PictureFormat::kPng);
}

}  // namespace orvel
