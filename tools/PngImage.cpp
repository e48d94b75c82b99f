// PNG encoding through Qt's image writer.
#include "tools/PngImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "export/PictureFile.h"

namespace orvel::tool {

// Wraps the frame's pixels in a QImage, scales them if the wanted size differs, and lets Qt write
// the PNG into a memory buffer whose bytes are returned. An empty or short pixel buffer is refused
// before Qt sees it.
Result<std::vector<uint8_t>> EncodePng(const RgbImage& image, int32_t width, int32_t height) {
  using Out = Result<std::vector<uint8_t>>;
  if (image.width < 1 || image.height < 1 ||
      image.rgb.size() < size_t(image.width) * size_t(image.height) * 3)
    return Out::Fail("no picture to write");
  // Borrows the pixels without copying, so `image` must outlive `frame`. The row length is
  // explicit because Qt otherwise expects rows padded to four bytes: 5 pixels take 15 bytes here,
  // not 16.
  QImage frame(image.rgb.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888);
  QImage picture =
      (width == image.width && height == image.height)
          ? frame
          : frame.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.setQuality(kFastPngQuality);
  if (!writer.write(picture)) return Out::Fail(writer.errorString().toStdString());
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace orvel::tool
