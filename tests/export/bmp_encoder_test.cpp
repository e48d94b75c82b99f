// The BMP encoder: header fields, row stride and padding, bottom-up BGR rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "export/BmpEncoder.h"

namespace orvel {
namespace {

uint32_t U32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(BmpEncoder, RowStride) {
  struct {
    int32_t width;
    int64_t stride;
  } cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {5, 16}, {640, 1920}, {641, 1924}, {642, 1928}};
  for (auto c : cases) EXPECT_EQ(BmpRowStride(c.width), c.stride) << c.width;
}

TEST(BmpEncoder, HeadersOf640By480) {
  const std::vector<uint8_t> rgb(1920 * 480, 7);
  const auto file = EncodeBmp(640, 480, rgb);
  ASSERT_TRUE(file) << file.error();
  const auto& b = file.value();
  ASSERT_EQ(b.size(), 921658u);
  EXPECT_EQ(b[0], 0x42);
  EXPECT_EQ(b[1], 0x4D);
  EXPECT_EQ(U32(b, 2), 921658u);  // bfSize
  EXPECT_EQ(U16(b, 6), 0);        // bfReserved1
  EXPECT_EQ(U16(b, 8), 0);        // bfReserved2
  EXPECT_EQ(U32(b, 10), 58u);     // bfOffBits
  EXPECT_EQ(U32(b, 14), 40u);     // biSize
  EXPECT_EQ(U32(b, 18), 640u);
  EXPECT_EQ(U32(b, 22), 480u);
  EXPECT_EQ(U16(b, 26), 1);        // biPlanes
  EXPECT_EQ(U16(b, 28), 24);       // biBitCount
  EXPECT_EQ(U32(b, 30), 0u);       // biCompression
  EXPECT_EQ(U32(b, 34), 921600u);  // biSizeImage
  EXPECT_EQ(U32(b, 38), 2952u);
  EXPECT_EQ(U32(b, 42), 2952u);
  EXPECT_EQ(U32(b, 46), 0u);
  EXPECT_EQ(U32(b, 50), 0u);
  EXPECT_EQ(U32(b, 54), 0u);  // the zero colour entry
  EXPECT_EQ(b[58], 7);        // pixels start past it
}

TEST(BmpEncoder, Width641PadsEachRowWithOneZeroByte) {
  const int32_t w = 641, h = 2;
  std::vector<uint8_t> rgb(1924 * h, 0xAB);  // padding in the input is not copied
  for (int r = 0; r < h; ++r)
    for (int p = 0; p < w; ++p) {
      rgb[r * 1924 + 3 * p] = static_cast<uint8_t>(10 + r);       // red
      rgb[r * 1924 + 3 * p + 1] = static_cast<uint8_t>(p % 251);  // green
      rgb[r * 1924 + 3 * p + 2] = static_cast<uint8_t>(200 + r);  // blue
    }
  const auto file = EncodeBmp(w, h, rgb);
  ASSERT_TRUE(file);
  const auto& b = file.value();
  ASSERT_EQ(b.size(), 58u + 1924u * h);
  EXPECT_EQ(U32(b, 34), 1924u * h);
  for (int r = 0; r < h; ++r) {
    const std::size_t row = 58 + r * 1924;
    EXPECT_EQ(b[row + 1923], 0) << "pad of row " << r;
    for (int p : {0, 1, 640}) {
      EXPECT_EQ(b[row + 3 * p], 200 + r);      // blue first
      EXPECT_EQ(b[row + 3 * p + 1], p % 251);  // green
      EXPECT_EQ(b[row + 3 * p + 2], 10 + r);   // red last
    }
  }
}

TEST(BmpEncoder, RowsStayInTheOrderGiven) {
  // The read-back delivers the bottom row first, which is the file's order.
  std::vector<uint8_t> rgb = {1, 2, 3, 0, 4, 5, 6, 0};  // 1x2: bottom (1,2,3), top (4,5,6)
  const auto file = EncodeBmp(1, 2, rgb);
  ASSERT_TRUE(file);
  const std::vector<uint8_t> pixels(file.value().begin() + 58, file.value().end());
  EXPECT_EQ(pixels, (std::vector<uint8_t>{3, 2, 1, 0, 6, 5, 4, 0}));
}

TEST(BmpEncoder, InPlaceMakesTheSameFileFromTheReadBackRows) {
  for (int32_t w : {1, 2, 3, 4, 5, 641}) {
    const int32_t h = 3;
    const std::size_t stride = std::size_t(BmpRowStride(w));
    std::vector<uint8_t> rgb(stride * h);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = uint8_t(i * 37 + 11);  // padding too
    // The read-back's rows in the pixel part, the header bytes left as they were.
    std::vector<uint8_t> file(58 + rgb.size(), 0xEE);
    std::copy(rgb.begin(), rgb.end(), file.begin() + 58);
    ASSERT_TRUE(EncodeBmpInPlace(w, h, file)) << w;
    const auto expected = EncodeBmp(w, h, rgb);
    ASSERT_TRUE(expected);
    EXPECT_EQ(file, expected.value()) << w;
    for (int r = 0; r < h; ++r)
      for (std::size_t k = 3 * std::size_t(w); k < stride; ++k)
        EXPECT_EQ(file[58 + r * stride + k], 0) << w << " pad of row " << r;
  }
  std::vector<uint8_t> tooShort(58 + 11);
  EXPECT_FALSE(EncodeBmpInPlace(4, 1, tooShort));
  EXPECT_FALSE(EncodeBmpInPlace(0, 1, tooShort));
}

TEST(BmpEncoder, BadInputFails) {
  const std::vector<uint8_t> rgb(64, 0);
  EXPECT_FALSE(EncodeBmp(0, 1, rgb));
  EXPECT_FALSE(EncodeBmp(1, 0, rgb));
  EXPECT_FALSE(EncodeBmp(-3, 2, rgb));
  EXPECT_FALSE(EncodeBmp(4, 6, rgb));  // needs 72 bytes
  EXPECT_FALSE(EncodeBmp(100000, 100000, std::vector<uint8_t>(16)));
  EXPECT_TRUE(EncodeBmp(4, 5, rgb));  // 60 bytes suffice
}

}  // namespace
}  // namespace orvel
