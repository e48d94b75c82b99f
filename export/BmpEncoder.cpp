// 24-bit BMP encoding: fixed headers, bottom-up BGR rows padded to 4 bytes.
#include "export/BmpEncoder.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace orvel {
namespace {

// Stores the low 16 bits lowest byte first, whatever the machine's own byte order; higher bits are
// dropped.
void Put16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

// Widened to 64 bits before multiplying, so three times the largest width still fits. Width 5
// gives 15 bytes, padded to 16; width 4 gives 12 and needs no padding.
int64_t BmpRowStride(int32_t width) {
  int64_t stride = static_cast<int64_t>(width) * 3;
  if (stride % 4 != 0) stride += 4 - stride % 4;
  return stride;
}

// Checks nothing itself: the sizes are cut to 32 bits here, so the width and height must have
// passed BmpFileSize first, as EncodeBmpInPlace ensures.
std::array<uint8_t, kBmpHeaderBytes> BmpHeaders(int32_t width, int32_t height) {
  std::array<uint8_t, kBmpHeaderBytes> h{};
  const auto image = static_cast<uint32_t>(BmpRowStride(width) * height);
  h[0] = 'B';
  h[1] = 'M';
  Put32(&h[2], kBmpHeaderBytes + image);  // bfSize
  Put32(&h[10], kBmpHeaderBytes);         // bfOffBits: past the colour entry
  Put32(&h[14], 40);                      // biSize
  Put32(&h[18], static_cast<uint32_t>(width));
  Put32(&h[22], static_cast<uint32_t>(height));  // positive: rows stored bottom-up
  Put16(&h[26], 1);                              // biPlanes
  Put16(&h[28], 24);                             // biBitCount
  Put32(&h[34], image);                          // biSizeImage
  Put32(&h[38], 2952);                           // about 75 dots per inch
  Put32(&h[42], 2952);
  return h;  // compression, colours used/important, entry: 0
}

Result<std::size_t> BmpFileSize(int32_t width, int32_t height) {
  using R = Result<std::size_t>;
  if (width <= 0 || height <= 0) return R::Fail(Fault::Of(FaultKind::kNoPicture));
  const int64_t image = BmpRowStride(width) * height;
  // The headers are taken off the limit because bfSize counts them too. A 2 x 2 picture has 8-byte
  // rows, so 16 bytes of pixels and 74 in all.
  if (image > std::numeric_limits<uint32_t>::max() - kBmpHeaderBytes)
    return R::Fail(Fault::Of(FaultKind::kBmpTooLarge));
  return static_cast<std::size_t>(kBmpHeaderBytes + image);
}

Status EncodeBmpInPlace(int32_t width, int32_t height, std::span<uint8_t> file) {
  const Result<std::size_t> size = BmpFileSize(width, height);
  if (!size) return Status::Fail(size.fault());
  // An exact match keeps every row written below inside the buffer.
  if (file.size() != size.value())
    return Status::Fail(Fault::Text("file buffer of the wrong size"));
  const auto headers = BmpHeaders(width, height);
  std::copy(headers.begin(), headers.end(), file.begin());
  const int64_t stride = BmpRowStride(width);
  for (int64_t r = 0; r < height; ++r) {
    uint8_t* row = file.data() + kBmpHeaderBytes + r * stride;
    // Swaps red and blue where they lie, so a second call on the same buffer would turn the pixels
    // back to red first.
    for (int64_t p = 0; p < width; ++p) std::swap(row[3 * p], row[3 * p + 2]);
    // Clears what the caller left in the padding: one byte a row at width 5, none at width 4.
    std::fill(row + 3 * int64_t(width), row + stride, uint8_t(0));
  }
  return Status::Ok();
}

Result<std::vector<uint8_t>> EncodeBmp(int32_t width, int32_t height,
                                       std::span<const uint8_t> rgb) {
  using R = Result<std::vector<uint8_t>>;
  const Result<std::size_t> size = BmpFileSize(width, height);
  if (!size) return R::Fail(size.fault());
  // A longer buffer is accepted and its excess ignored.
  if (rgb.size() < size.value() - kBmpHeaderBytes)
    return R::Fail(Fault::Text("pixel buffer too short"));
  std::vector<uint8_t> out(size.value());
  // The rows go in behind the header space first, since EncodeBmpInPlace converts them there; the
  // caller's pixels stay unchanged.
  std::copy(rgb.begin(), rgb.begin() + std::ptrdiff_t(size.value() - kBmpHeaderBytes),
            out.begin() + kBmpHeaderBytes);
  const Status st = EncodeBmpInPlace(width, height, out);
  if (!st) return R::Fail(st.fault());
  return out;
}

}  // namespace orvel
