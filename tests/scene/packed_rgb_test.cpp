// Packed colours: red in the low byte, each byte back as it went in, and only the three
// colour bytes read from a number with more in it.
#include <gtest/gtest.h>

#include <cstdint>

#include "scene/PackedRgb.h"

namespace orvel {
namespace {

struct RgbCase {
  int32_t red, green, blue;
  int32_t packed;
};

TEST(PackedRgb, PacksRedLowBlueHighAndUnpacksTheSameBytes) {
  const RgbCase cases[] = {
      {0, 0, 0, 0},
      {255, 0, 0, 0x0000FF},
      {0, 255, 0, 0x00FF00},
      {0, 0, 255, 0xFF0000},
      {255, 255, 255, 16777215},
      {0x12, 0x34, 0x56, 0x563412},
      {192, 192, 192, 12632256},
  };
  for (const RgbCase& c : cases) {
    SCOPED_TRACE(c.packed);
    EXPECT_EQ(PackRgb(c.red, c.green, c.blue), c.packed);
    EXPECT_EQ(RedOf(c.packed), c.red);
    EXPECT_EQ(GreenOf(c.packed), c.green);
    EXPECT_EQ(BlueOf(c.packed), c.blue);
  }
}

TEST(PackedRgb, BytesAboveBlueAndTheSignAreLeftOut) {
  EXPECT_EQ(RedOf(-1), 255);
  EXPECT_EQ(GreenOf(-1), 255);
  EXPECT_EQ(BlueOf(-1), 255);
  EXPECT_EQ(BlueOf(int64_t{0x7F563412}), 0x56);
  EXPECT_EQ(RedOf(uint32_t{0xFF000080}), 0x80);
}

}  // namespace
}  // namespace orvel
