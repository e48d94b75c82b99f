// Qt keys, modifiers and buttons to the view's codes and masks.
#include <QtCore/qnamespace.h>
#include <gtest/gtest.h>

#include "render/KeyMap.h"

namespace orvel {
namespace {

TEST(KeyMap, KeyCodes) {
  // Each pair is a Qt key and the expected view code. Return and Enter share 13, and keys without
  // a code of their own, here unknown and Launch0, must give 0 and not some Qt value.
  const std::pair<int, int> cases[] = {
      {Qt::Key_Escape, 27}, {Qt::Key_Left, 37},  {Qt::Key_Up, 38},    {Qt::Key_Right, 39},
      {Qt::Key_Down, 40},   {Qt::Key_A, 65},     {Qt::Key_Z, 90},     {Qt::Key_0, 48},
      {Qt::Key_9, 57},      {Qt::Key_F1, 112},   {Qt::Key_F12, 123},  {Qt::Key_Delete, 46},
      {Qt::Key_Return, 13}, {Qt::Key_Enter, 13}, {Qt::Key_Space, 32}, {Qt::Key_unknown, 0},
      {Qt::Key_Launch0, 0},
  };
  for (auto [qt, code] : cases) EXPECT_EQ(ViewKeyCode(qt), code) << std::hex << qt;
}

TEST(KeyMap, ShiftAndButtonMasks) {
  EXPECT_EQ(ViewShiftMask(Qt::NoModifier), 0);
  EXPECT_EQ(ViewShiftMask(Qt::ShiftModifier), 1);
  // Modifiers add up as bits: Control and Alt give 2 + 4 = 6, clear of Shift's 1.
  EXPECT_EQ(ViewShiftMask(Qt::ControlModifier | Qt::AltModifier), 6);
  EXPECT_EQ(ViewShiftMask(Qt::KeypadModifier), 0);
  EXPECT_EQ(ViewButtonMask(Qt::LeftButton), 1);
  // Right and middle likewise give 2 + 4 = 6, clear of the left button's 1.
  EXPECT_EQ(ViewButtonMask(Qt::RightButton | Qt::MiddleButton), 6);
  EXPECT_EQ(ViewButtonMask(Qt::NoButton), 0);
}

}  // namespace
}  // namespace orvel
