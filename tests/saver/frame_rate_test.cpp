// The frame rate that "Show frame rate" draws: frames over each whole second.
#include <gtest/gtest.h>

#include "saver/FrameRate.h"

namespace orvel::saver {
namespace {

TEST(FrameRate, CountsTheFramesOfEachSecond) {
  FrameRate rate;
  EXPECT_EQ(rate.Text(), "FPS: 0.0");
  // 60 frames a second for a second and a half: the first whole second is told.
  for (int i = 0; i <= 90; ++i) rate.Frame(10 + i / 60.0);
  EXPECT_NEAR(rate.Rate(), 60, 1e-6);
  EXPECT_EQ(rate.Text(), "FPS: 60.0");
  // Then 24 a second: the second that mixes both rates, then one of 24 alone.
  for (int i = 1; i <= 12; ++i) rate.Frame(11.5 + i / 24.0);
  EXPECT_NEAR(rate.Rate(), 30 + 12, 1e-6);
  for (int i = 13; i <= 36; ++i) rate.Frame(11.5 + i / 24.0);
  EXPECT_EQ(rate.Text(), "FPS: 24.0");
}

TEST(FrameRate, SlowFramesAndAStillClock) {
  struct Case {
    const char* name;
    double step;  // seconds between frames
    int frames;
    const char* text;
  };
  const Case cases[] = {
      {"one frame in two seconds", 2, 3, "FPS: 0.5"},
      {"a clock that does not move", 0, 100, "FPS: 0.0"},
      {"not a second yet", 0.1, 9, "FPS: 0.0"},
  };
  for (const Case& c : cases) {
    FrameRate rate;
    for (int i = 0; i < c.frames; ++i) rate.Frame(i * c.step);
    EXPECT_EQ(rate.Text(), c.text) << c.name;
  }
}

}  // namespace
}  // namespace orvel::saver
