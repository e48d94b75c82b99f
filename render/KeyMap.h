// Qt key codes and modifiers to the view's key codes (the numbers the renderers compare
// against: 27 Esc, 37..40 arrows, 112.. F1..) and shift masks.
#pragma once

#include <cstdint>

namespace orvel {

// The view's code of a Qt::Key value; 0 for keys that have none.
int16_t ViewKeyCode(int qtKey);
// Shift state mask of Qt keyboard modifiers: 1 Shift, 2 Ctrl, 4 Alt.
int16_t ViewShiftMask(unsigned qtModifiers);
// Button mask of Qt mouse buttons: 1 left, 2 right, 4 middle.
int16_t ViewButtonMask(unsigned qtButtons);

}  // namespace orvel
