// The kept shapes' keys: every bit of every argument names another shape, NaNs and the two
// zeros included, so no shape is drawn for another's arguments.
#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <map>

#include "render/KeptShapes.h"

namespace orvel::prims {
namespace {

TEST(ShapeKey, EveryArgumentBitCounts) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ShapeKey keys[] = {{1, {1.0}}, {1, {nan}}, {1, {-nan}},     {1, {-0.0}},
                           {1, {0.0}}, {2, {1.0}}, {1, {1.0, 2.0}}, {1, {1.0, 0.0, 2.0}}};
  std::map<ShapeKey, int> m;
  for (int i = 0; i < int(std::size(keys)); ++i) m[keys[i]] = i;
  ASSERT_EQ(m.size(), std::size(keys));
  for (int i = 0; i < int(std::size(keys)); ++i) EXPECT_EQ(m.at(keys[i]), i);
  EXPECT_EQ(m.count(ShapeKey{1, {nan}}), 1u);
}

}  // namespace
}  // namespace orvel::prims
