// PNG through the row writer, JPEG through Qt's image writer, BMP through the snapshot's own
// encoder.
#include "export/PictureFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <cctype>

#include "export/BmpEncoder.h"
#include "export/PngRows.h"

namespace orvel {

namespace {

// JPEG bytes of `image` through Qt's image writer.
Result<std::vector<uint8_t>> WriteJpeg(const QImage& image) {
  QByteArray bytes;
  // The buffer writes straight into `bytes`, so it must not outlive it.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(92);
  if (!writer.write(image))
    return Result<std::vector<uint8_t>>::Fail(Fault::Of(FaultKind::kPictureEncoder)
                                                  .Field("JPEG")
                                                  .Detail(writer.errorString().toStdString()));
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// PNG bytes of a whole picture, in one band.
Result<std::vector<uint8_t>> WritePng(const RgbaImage& picture, bool alpha) {
  std::vector<uint8_t> bytes;
  // `bytes` is declared before the writer, which keeps a reference to it through this callback.
  // Appending to memory reports success each time, so the writer's output failure path is not
  // taken here.
  PngRowWriter png(picture.width, picture.height, alpha, [&bytes](std::span<const uint8_t> b) {
    bytes.insert(bytes.end(), b.begin(), b.end());
    return true;
  });
  // The band is the whole picture, so this one call also writes the PNG's end and flushes the last
  // piece; `bytes` is complete when it returns.
  if (Status st = png.AddRows(picture); !st) return Result<std::vector<uint8_t>>::Fail(st.fault());
  return bytes;
}

}  // namespace

std::optional<PictureFormat> PictureFormatOfName(const std::string& name) {
  // Searching for a slash as well keeps a dot in a folder name from counting: in "out.d/frame" the
  // last match is the slash, so there is no format.
  const auto dot = name.find_last_of("./");
  if (dot == std::string::npos || name[dot] != '.') return std::nullopt;
  std::string ext = name.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char can hold in a non-ASCII name;
  // hence the cast.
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
  // The encoders below read w * h * 4 bytes without further checks, so a short buffer must stop
  // here. A longer one is accepted and its tail ignored.
  if (w < 1 || h < 1 || picture.rgba.size() < size_t(w) * size_t(h) * 4)
    return Out::Fail(Fault::Of(FaultKind::kNoPicture));
  if (format == PictureFormat::kBmp) {
    // Bottom row first, red, green, blue, rows padded as the file stores them.
    const size_t stride = size_t(BmpRowStride(w));
    // Starting from zeros leaves the padding at the end of each row zero.
    std::vector<uint8_t> rows(stride * size_t(h), 0);
    for (int32_t y = 0; y < h; ++y) {
      // The picture has its top row first, so file row 0 reads picture row h - 1. Alpha, the
      // fourth byte, is stepped over.
      const uint8_t* in = picture.At(0, h - 1 - y);
      uint8_t* out = &rows[size_t(y) * stride];
      for (int32_t x = 0; x < w; ++x, in += 4, out += 3) std::copy(in, in + 3, out);
    }
    return EncodeBmp(w, h, rows);
  }
  if (format == PictureFormat::kPng) return WritePng(picture, keepAlpha);
  // This QImage only borrows the picture's pixels; the conversion below makes a separate image
  // with its own.
  const QImage straight(picture.rgba.data(), w, h, w * 4, QImage::Format_RGBA8888);
  return WriteJpeg(straight.convertToFormat(QImage::Format_RGB888));
}

Result<std::vector<uint8_t>> EncodePng(const RgbImage& image, int32_t width, int32_t height) {
  using Out = Result<std::vector<uint8_t>>;
  if (image.width < 1 || image.height < 1 ||
      image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return Out::Fail(Fault::Of(FaultKind::kNoPicture));
  // The row length is given because the pixels are tightly packed, while QImage otherwise assumes
  // rows aligned to 4 bytes: a width of 5 has 15 bytes a row, not 16.
  QImage frame(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  const QImage scaled =
      ((width == image.width && height == image.height)
           ? frame
           : frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))
          .convertToFormat(QImage::Format_RGBA8888);
  RgbaImage picture;
  // The size is taken from the scaled image itself, so the buffer and the rows copied into it
  // agree.
  picture.width = scaled.width(), picture.height = scaled.height();
  picture.rgba.resize(size_t(picture.width) * size_t(picture.height) * 4);
  for (int32_t y = 0; y < picture.height; ++y)
    std::copy_n(scaled.constScanLine(y), size_t(picture.width) * 4,
                picture.rgba.begin() + ptrdiff_t(size_t(y) * picture.width * 4));
  // The source has no alpha, so the fourth byte, needed only for RgbaImage's layout, is dropped
  // again by the row writer.
  return WritePng(picture, false);
}

}  // namespace orvel
