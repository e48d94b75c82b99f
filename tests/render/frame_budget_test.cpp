// The frame's subdivision limit: none for a frame within its budget, else the largest that
// fits, whatever the scene asks for.
#include <gtest/gtest.h>

#include <vector>

#include "mesh/FrameBudget.h"

namespace orvel::geometry {
namespace {

TEST(FrameBudget, CostFollowsTheSubdivisionsWithinTheirBounds) {
  struct Case {
    Divided solid;
    int32_t limit;
    int64_t cost;
  } cases[] = {
      {{16, 16}, 0, 2 * 16 * 16 + 2 * 16}, {{16, 16}, 8, 2 * 8 * 8 + 2 * 8},
      {{16, 4}, 8, 2 * 8 * 4 + 2 * 8},     {{2147483647, 2147483647}, 0, 2 * 512 * 512 + 2 * 512},
      {{-5, 0}, 0, 2 * 2 * 1 + 2 * 2},  // the smallest each way, as drawn
  };
  for (const Case& c : cases)
    EXPECT_EQ(DividedCost(c.solid, c.limit), c.cost) << c.solid.around << "x" << c.solid.along;
}

TEST(FrameBudget, AFrameWithinItsBudgetKeepsEverySubdivision) {
  const std::vector<Divided> demo{{16, 16}, {16, 16}, {20, 30}, {512, 512}};
  int64_t total = 0;
  for (const Divided& d : demo) total += DividedCost(d, 0);
  EXPECT_EQ(FrameSubdivisionLimit(demo, total, 0), 0);
  EXPECT_EQ(FrameSubdivisionLimit(demo, 0, 0), 0);  // no budget
  EXPECT_EQ(FrameSubdivisionLimit({}, 1, 0), 0);
}

TEST(FrameBudget, AFrameOverItsBudgetGetsTheLargestLimitThatFits) {
  const std::vector<Divided> tori(11, Divided{2147483647, 2147483647});
  const int64_t budget = 1'000'000;
  const int32_t limit = FrameSubdivisionLimit(tori, budget, 0);
  ASSERT_GT(limit, 3);
  int64_t at = 0, above = 0;
  for (const Divided& d : tori) at += DividedCost(d, limit), above += DividedCost(d, limit + 1);
  EXPECT_LE(at, budget);
  EXPECT_GT(above, budget);
  // Solids below the limit keep their own subdivisions.
  std::vector<Divided> mixed = tori;
  mixed.push_back({6, 4});
  const int32_t mixedLimit = FrameSubdivisionLimit(mixed, budget, 0);
  EXPECT_LE(mixedLimit, limit);
  EXPECT_EQ(DividedCost({6, 4}, mixedLimit), DividedCost({6, 4}, 0));
  // A limit already in force is never raised; a budget nothing meets gives the least.
  EXPECT_LE(FrameSubdivisionLimit(tori, budget, 48), 48);
  EXPECT_EQ(FrameSubdivisionLimit(tori, 10, 0), 3);
}

}  // namespace
}  // namespace orvel::geometry
