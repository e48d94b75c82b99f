// Number texts and regional parsing.
#include "scene/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace orvel;

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The result for -0.4 passes as
// either zero, because -0.0 and 0.0 compare equal.
TEST(Numbers, RoundHalfEven) {
  const std::pair<double, double> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {162.34, 162},
                                             {0.5, 0}, {1.5, 2}, {-0.4, -0}, {1299.5, 1300}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundHalfEven(in), out) << in;
}

TEST(Numbers, ShortestText) {
  EXPECT_EQ(ShortestText(162 / 100.0, '.'), "1.62");
  EXPECT_EQ(ShortestText(150 / 100.0, ','), "1,5");
  EXPECT_EQ(ShortestText(-5 / 10.0, '.'), "-0.5");
  EXPECT_EQ(ShortestText(0.0, '.'), "0");
  EXPECT_EQ(ShortestText(-0.0, '.'), "0");
  EXPECT_EQ(ShortestText(300.0, '.'), "300");
  EXPECT_EQ(ShortestText(12.25f, ','), "12,25");
  // The digits must be the shortest that identify the float. Widened to double, 0.1f is
  // 0.10000000149011612 and would print with all those digits.
  EXPECT_EQ(ShortestText(0.1f, '.'), "0.1");
}

// A space holds the place of a plus sign, a zero before the point is left out, and at most 15
// significant digits appear. 123456789012345 still prints in full, while 1e15 and 1e-5 switch to
// an exponent.
TEST(Numbers, PrintText) {
  struct Case {
    double v;
    const char* text;
  };
  // clang-format off
  const Case cases[] = {
      {0, " 0"},         {1.5, " 1.5"},     {0.5, " .5"},          {2, " 2"},
      {3276.7, " 3276.7"}, {-0.25, "-.25"}, {1.0 / 3, " .333333333333333"},
      {59.94, " 59.94"}, {1e15, " 1E+15"},   {123456789012345.0, " 123456789012345"},
      {1e-5, " 1E-05"},  {0.0001, " .0001"}, {1.5e20, " 1.5E+20"}, {100, " 100"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(PrintText(c.v), c.text) << c.v;
  // The float nearest to 3276.7 is 3276.699951171875, which rounds to this text at 15 significant
  // digits.
  EXPECT_EQ(PrintText(static_cast<float>(32767 / 10.0)), " 3276.69995117188");
}

TEST(Numbers, AngleText) {
  EXPECT_EQ(AngleText(45, '.'), "45");
  EXPECT_EQ(AngleText(12.5f, '.'), "12.5");
  EXPECT_EQ(AngleText(12.5f, ','), "12,5");
  EXPECT_EQ(AngleText(0.1f, '.'), "0.1");
  EXPECT_EQ(AngleText(-33.3333f, '.'), "-33.3333");
  // Seven significant digits are kept here; the shortest text that identifies this float would be
  // 0.33333334.
  EXPECT_EQ(AngleText(1.0f / 3, '.'), "0.3333333");
  EXPECT_EQ(AngleText(0, '.'), "0");
}

TEST(Numbers, ParseRegional) {
  // Overflow and underflow differ: 1e400 is refused, 1e-400 becomes 0. Apart from outer spaces the
  // whole text must be a number, so "1 2" and "1e" give no value.
  struct Case {
    const char* text;
    char sep;
    std::optional<double> value;
  };
  // clang-format off
  const Case cases[] = {
      {"45", '.', 45},      {" 12.5 ", '.', 12.5}, {"12,5", ',', 12.5}, {"12.5", ',', std::nullopt},
      {"-3", '.', -3},      {"+3", '.', 3},        {"1e3", '.', 1000},  {".5", '.', 0.5},
      {"5.", '.', 5},       {"", '.', std::nullopt}, {"abc", '.', std::nullopt},
      {"1e", '.', std::nullopt}, {"-", '.', std::nullopt}, {"1 2", '.', std::nullopt},
      {"1e400", '.', std::nullopt}, {"1e-400", '.', 0},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ParseRegionalNumber(c.text, c.sep), c.value) << c.text;
  // 1e39 would fit a double but exceeds the largest float, about 3.4e38, so the single-precision
  // parser refuses it.
  EXPECT_EQ(ParseRegionalSingle("1e39", '.'), std::nullopt);
  EXPECT_EQ(ParseRegionalSingle("3e38", '.'), 3e38f);
}

// Each complete text is one the reader reads; each unfinished one is a start of one.
TEST(Numbers, ClassifyNumberText) {
  using enum NumberText;
  struct Case {
    const char* text;
    char sep;
    NumberText want;
  };
  // clang-format off
  const Case cases[] = {
      {"", '.', kUnfinished},     {" ", '.', kUnfinished},  {"-", '.', kUnfinished},
      {"+", '.', kUnfinished},    {".", '.', kUnfinished},  {",", ',', kUnfinished},
      {"-.", '.', kUnfinished},   {"1e", '.', kUnfinished}, {"1e-", '.', kUnfinished},
      {"1E+", '.', kUnfinished},  {"12.", '.', kComplete},  {"45", '.', kComplete},
      {" 12.5 ", '.', kComplete}, {"1e2", '.', kComplete},  {"-.5e-3", '.', kComplete},
      {"1e400", '.', kComplete},  {",", '.', kNoNumber},    {"12.5", ',', kNoNumber},
      {"abc", '.', kNoNumber},    {"e", '.', kNoNumber},    {".e", '.', kNoNumber},
      {"1..", '.', kNoNumber},    {"1e2.", '.', kNoNumber}, {"1 2", '.', kNoNumber},
      {"- 1", '.', kNoNumber},    {"1e ", '.', kNoNumber},  {"--1", '.', kNoNumber},
  };
  // clang-format on
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyNumberText(c.text, c.sep), c.want) << '"' << c.text << '"';
    // 1e400 is complete in form though its value overflows a double, so it is the one complete
    // text the parser may refuse.
    if (c.want == kComplete) {
      EXPECT_TRUE(ParseRegionalNumber(c.text, c.sep) || std::string(c.text) == "1e400") << c.text;
    } else {
      EXPECT_FALSE(ParseRegionalNumber(c.text, c.sep)) << c.text;
    }
  }
}
