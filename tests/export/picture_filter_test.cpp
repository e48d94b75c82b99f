// Pictures beyond one plain frame: size rules, tiles, the box filter with straight alpha,
// and the picture files made of them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>

#include "export/BmpEncoder.h"
#include "export/PictureFile.h"
#include "export/PictureFilter.h"
#include "export/PngRows.h"

namespace orvel {
namespace {

// Both sides run from 1 to 16384 inclusive and supersampling from 1 to 8. The side limit applies
// to the finished picture and not to the supersampled one: 16384 x 16384 at n = 8 passes although
// each side then has 131072 samples, which is why such a picture is planned in tiles.
TEST(PictureSize, RefusesWhatCannotBeMadeAndSaysWhy) {
  struct Case {
    int32_t w, h, n;
    bool ok;
    const char* says;
  } cases[] = {
      {640, 480, 1, true, ""},
      {1, 1, 8, true, ""},
      {16384, 16384, 8, true, ""},
      {0, 480, 1, false, "not positive"},
      {640, -3, 1, false, "not positive"},
      {16385, 10, 1, false, "larger than 16384"},
      {10, 16385, 2, false, "larger than 16384"},
      {640, 480, 0, false, "supersampling 0"},
      {640, 480, 9, false, "supersampling 9"},
  };
  for (const Case& c : cases) {
    const Status st = CheckPictureSize(c.w, c.h, c.n);
    EXPECT_EQ(bool(st), c.ok) << c.w << "x" << c.h << " n " << c.n;
    // The reason is matched as a substring, so the wording around it may change, but the offending
    // number or the phrase in the table has to stay in the message.
    if (!c.ok) {
      EXPECT_NE(st.error().find(c.says), std::string::npos) << st.error();
    }
  }
}

// The expected counts follow from rounding the tile side down to a multiple of n. For 100x10 at n
// = 3 with a limit of 50, the supersampled picture is 300x30 and the widest tile is 48, so 300 /
// 48 rounds up to 7 columns in one row. For 7x7 at n = 2 with a limit of 3, tiles are 2 wide on a
// side of 14, which gives 7 x 7 = 49.
TEST(PictureTiles, CoverThePictureInWholeBlocksWithinTheLimit) {
  struct Case {
    int32_t w, h, n, max;
    size_t tiles;
  } cases[] = {{640, 480, 1, 16384, 1},    {640, 480, 4, 4096, 1}, {1920, 1080, 4, 4096, 4},
               {8192, 8192, 8, 4096, 256}, {100, 10, 3, 50, 7},    {7, 7, 2, 3, 49}};
  for (const Case& c : cases) {
    const TilePlan p = PlanTiles(c.w, c.h, c.n, c.max);
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " n " + std::to_string(c.n));
    ASSERT_EQ(p.tiles.size(), c.tiles);
    EXPECT_LE(p.tileWidth, c.max);
    EXPECT_LE(p.tileHeight, c.max);
    // FilterTile averages n x n blocks out of a single tile's bytes, so a block split between two
    // tiles could not be averaged in one call.
    EXPECT_EQ(p.tileWidth % c.n, 0);
    EXPECT_EQ(p.tileHeight % c.n, 0);
    // Every supersampled pixel lies in exactly one tile.
    const int64_t fw = int64_t(c.w) * c.n, fh = int64_t(c.h) * c.n;
    // Tile origins count supersampled pixels, and tiles in the last column and row may hang over
    // the edge, so each area is clipped before it is added. With 300 samples across and tiles 48
    // wide, six whole tiles cover 288 and the seventh counts for 12.
    int64_t covered = 0;
    for (const PictureTile& t : p.tiles)
      covered +=
          std::min<int64_t>(p.tileWidth, fw - t.x) * std::min<int64_t>(p.tileHeight, fh - t.y);
    EXPECT_EQ(covered, fw * fh);
  }
  EXPECT_TRUE(PlanTiles(10, 10, 8, 7).tiles.empty());  // a block larger than the limit
}

// With straight alpha each colour is weighted by its alpha: red is (2 * 200 * 255 + 2 * 10 * 0) /
// (2 * 255) = 200, and alpha is 510 / 4 = 127.5, rounded to 128. Plain mode ignores alpha: red is
// (200 + 200 + 10 + 10) / 4 = 105, green and blue are 20 / 4 = 5, and the result is opaque.
TEST(PictureFilterTest, StraightAlphaKeepsEdgeColoursAndPlainModeAverages) {
  // One 2x2 block: two opaque red pixels, two transparent ones of a dark colour.
  const std::vector<uint8_t> tile = {200, 0, 0, 255, 10, 10, 10, 0,  //
                                     200, 0, 0, 255, 10, 10, 10, 0};
  RgbaImage out;
  out.width = out.height = 1;
  // Prefilled with a value that no expected result contains, so a byte the filter fails to write
  // shows up.
  out.rgba.assign(4, 7);
  FilterTile(tile, 2, 2, {0, 0}, 2, true, out);
  EXPECT_EQ(std::vector<uint8_t>(out.rgba), (std::vector<uint8_t>{200, 0, 0, 128}));
  FilterTile(tile, 2, 2, {0, 0}, 2, false, out);
  EXPECT_EQ(std::vector<uint8_t>(out.rgba), (std::vector<uint8_t>{105, 5, 5, 255}));
  // All transparent: nothing of the background's colour remains.
  const std::vector<uint8_t> clear(16, 0);
  std::vector<uint8_t> grey = clear;
  // Only the colour bytes are set and alpha stays 0. The sum of the weights is then zero, and the
  // result has to be four zero bytes instead of a division by that sum.
  for (size_t i = 0; i < grey.size(); i += 4) grey[i] = grey[i + 1] = grey[i + 2] = 77;
  FilterTile(grey, 2, 2, {0, 0}, 2, true, out);
  EXPECT_EQ(std::vector<uint8_t>(out.rgba), (std::vector<uint8_t>{0, 0, 0, 0}));
}

// Tile origins count from the bottom as GL does, while At counts rows from the top. In a picture 2
// high, the tile at y = 1 therefore fills row 0 and the tile at y = 0 fills row 1.
TEST(PictureFilterTest, TilesLandWhereTheyBelongTopRowFirst) {
  // A 2x2 picture from two 1-pixel-high tiles (n = 1): GL's bottom row is the file's last.
  RgbaImage out;
  out.width = 2, out.height = 2;
  out.rgba.assign(16, 0);
  const std::vector<uint8_t> bottom = {1, 1, 1, 255, 2, 2, 2, 255};
  const std::vector<uint8_t> top = {3, 3, 3, 255, 4, 4, 4, 255};
  FilterTile(bottom, 2, 1, {0, 0}, 1, false, out);
  FilterTile(top, 2, 1, {0, 1}, 1, false, out);
  EXPECT_EQ(out.At(0, 0)[0], 3);
  EXPECT_EQ(out.At(1, 0)[0], 4);
  EXPECT_EQ(out.At(0, 1)[0], 1);
  EXPECT_EQ(out.At(1, 1)[0], 2);
  // A tile reaching past the picture's edge writes only what lies inside.
  const std::vector<uint8_t> wide(4 * 4 * 4, 9);
  // The 4x4 tile starts at GL (1, 1) in a 2x2 picture, so one pixel of it lies inside: GL (1, 1),
  // which is At(1, 0). The neighbours must keep the values from the two tiles before.
  FilterTile(wide, 4, 4, {1, 1}, 1, false, out);
  EXPECT_EQ(out.At(1, 0)[0], 9);
  EXPECT_EQ(out.At(0, 0)[0], 3);
  EXPECT_EQ(out.At(0, 1)[0], 1);
}

// Case does not matter and the path's folders do not count: "dir.png/name" has no extension of its
// own, and a bare "png" without a dot is a name, not an extension.
TEST(PictureFileTest, FormatFollowsTheExtension) {
  EXPECT_EQ(PictureFormatOfName("a.png"), PictureFormat::kPng);
  EXPECT_EQ(PictureFormatOfName("A.PNG"), PictureFormat::kPng);
  EXPECT_EQ(PictureFormatOfName("x/b.JpG"), PictureFormat::kJpeg);
  EXPECT_EQ(PictureFormatOfName("b.jpeg"), PictureFormat::kJpeg);
  EXPECT_EQ(PictureFormatOfName("c.bmp"), PictureFormat::kBmp);
  EXPECT_EQ(PictureFormatOfName("c.gif"), std::nullopt);
  EXPECT_EQ(PictureFormatOfName("png"), std::nullopt);
  EXPECT_EQ(PictureFormatOfName("dir.png/name"), std::nullopt);
}

TEST(PictureFileTest, FilesReadBackWithTheirPixels) {
  RgbaImage p;
  p.width = 3, p.height = 2;
  p.rgba = {255, 0,  0,  255, 0,  255, 0,  128, 0,  0,  255, 0,  //
            10,  20, 30, 255, 40, 50,  60, 255, 70, 80, 90,  255};
  auto png = EncodePicture(p, PictureFormat::kPng, true);
  ASSERT_TRUE(png);
  QImage back;
  ASSERT_TRUE(back.loadFromData(png.value().data(), int(png.value().size()), "png"));
  ASSERT_TRUE(back.hasAlphaChannel());
  back = back.convertToFormat(QImage::Format_RGBA8888);
  // The half transparent green must come back as 255. A premultiplied file would give about 128
  // here.
  EXPECT_EQ(back.pixelColor(1, 0), QColor(0, 255, 0, 128));  // straight, not darkened
  EXPECT_EQ(back.pixelColor(0, 1), QColor(10, 20, 30, 255));

  auto opaque = EncodePicture(p, PictureFormat::kPng, false);
  ASSERT_TRUE(opaque);
  ASSERT_TRUE(back.loadFromData(opaque.value().data(), int(opaque.value().size()), "png"));
  // With the last argument false the file has no alpha channel at all, even though the source
  // holds a pixel with alpha 128.
  EXPECT_FALSE(back.hasAlphaChannel());

  // BMP is the snapshot's own file: bottom row first, as EncodeBmp makes it.
  auto bmp = EncodePicture(p, PictureFormat::kBmp, false);
  ASSERT_TRUE(bmp);
  // These rows are still RGB because EncodeBmp swaps the channels itself. Three pixels take 9
  // bytes, padded to 12, and the picture's lower row (10, 20, 30, ...) comes first.
  const std::vector<uint8_t> rows = {10,  20, 30, 40, 50,  60, 70, 80, 90,  0, 0, 0,
                                     255, 0,  0,  0,  255, 0,  0,  0,  255, 0, 0, 0};
  auto expected = EncodeBmp(3, 2, rows);
  ASSERT_TRUE(expected);
  EXPECT_EQ(bmp.value(), expected.value());

  // JPEG is lossy, so only the size is compared and not the pixels.
  auto jpeg = EncodePicture(p, PictureFormat::kJpeg, false);
  ASSERT_TRUE(jpeg);
  ASSERT_TRUE(back.loadFromData(jpeg.value().data(), int(jpeg.value().size()), "jpeg"));
  EXPECT_EQ(back.size(), QSize(3, 2));

  RgbaImage empty;
  EXPECT_FALSE(EncodePicture(empty, PictureFormat::kPng, true));
}

// A PNG written a band of rows at a time reads back as the picture, with or without its
// alpha; rows beyond the picture and a file that cannot be written are refused.
TEST(PngRowsTest, BandsOfRowsMakeThePictureAndFailuresAreFaults) {
  RgbaImage p;
  p.width = 5, p.height = 7;
  // The values differ from pixel to pixel and none wraps for the 35 pixels (i * 7 ends at 238), so
  // a shifted or repeated row cannot pass unnoticed.
  for (int32_t i = 0; i < p.width * p.height; ++i)
    p.rgba.insert(p.rgba.end(),
                  {uint8_t(i * 7), uint8_t(255 - i), uint8_t(i * 3), uint8_t(40 + i)});
  // Copies whole rows, counted from the top: with 5 pixels a row, band(3, 4) is bytes 60 to 140.
  auto band = [&p](int32_t top, int32_t rows) {
    RgbaImage b;
    b.width = p.width, b.height = rows;
    b.rgba.assign(p.rgba.begin() + ptrdiff_t(top) * p.width * 4,
                  p.rgba.begin() + ptrdiff_t(top + rows) * p.width * 4);
    return b;
  };
  for (bool alpha : {true, false}) {
    SCOPED_TRACE(alpha);
    std::vector<uint8_t> file;
    int writes = 0;
    // The writer hands over the finished bytes in pieces, and the callback's return value says
    // whether they were written.
    PngRowWriter png(p.width, p.height, alpha, [&](std::span<const uint8_t> bytes) {
      file.insert(file.end(), bytes.begin(), bytes.end());
      ++writes;
      return true;
    });
    ASSERT_TRUE(png.AddRows(band(0, 3)));
    EXPECT_FALSE(png.Finished());
    ASSERT_TRUE(png.AddRows(band(3, 4)));
    EXPECT_TRUE(png.Finished());
    EXPECT_GE(writes, 1);
    // The file is decoded after this refused call, so the extra rows must not have spoilt what was
    // already written.
    EXPECT_FALSE(png.AddRows(band(0, 1)));  // the picture is whole
    QImage back;
    ASSERT_TRUE(back.loadFromData(file.data(), int(file.size()), "png"));
    ASSERT_EQ(back.size(), QSize(5, 7));
    EXPECT_EQ(back.hasAlphaChannel(), alpha);
    back = back.convertToFormat(QImage::Format_RGBA8888);
    for (int32_t y = 0; y < p.height; ++y)
      for (int32_t x = 0; x < p.width; ++x) {
        const uint8_t* c = p.At(x, y);
        EXPECT_EQ(back.pixelColor(x, y), QColor(c[0], c[1], c[2], alpha ? c[3] : 255)) << x << y;
      }
  }

  PngRowWriter narrow(5, 7, false, [](std::span<const uint8_t>) { return true; });
  RgbaImage wrong = band(0, 2);
  // The band still holds rows 5 pixels wide but claims 4, so the width alone must be enough to
  // refuse it.
  wrong.width = 4;
  const Status refused = narrow.AddRows(wrong);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.fault().kind, FaultKind::kPictureEncoder);

  // A failing callback need not show in the call that supplied the rows. The last AddRows ends the
  // file and so has to report it, which means a caller must check each call's result, the last one
  // included.
  PngRowWriter full(5, 7, false, [](std::span<const uint8_t>) { return false; });
  EXPECT_TRUE(full.AddRows(band(0, 3)));  // held until the file's piece is full or ends
  EXPECT_FALSE(full.AddRows(band(3, 4)));
}

}  // namespace
}  // namespace orvel
