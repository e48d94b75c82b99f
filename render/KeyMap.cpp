// Qt key codes and modifiers to the view's key codes and masks.
#include "render/KeyMap.h"

#include <QtCore/qnamespace.h>

namespace orvel {

// Letters, digits and function keys are unbroken runs in Qt's enum, so each run maps by its offset
// from its first key: Key_C lies 2 past Key_A and gives 'A' + 2 = 67, Key_F5 gives 112 + 4 = 116.
// A key outside the runs and without a case gives 0.
int16_t ViewKeyCode(int k) {
  if (k >= Qt::Key_A && k <= Qt::Key_Z) return int16_t('A' + (k - Qt::Key_A));
  if (k >= Qt::Key_0 && k <= Qt::Key_9) return int16_t('0' + (k - Qt::Key_0));
  if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return int16_t(112 + (k - Qt::Key_F1));
  switch (k) {
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Space: return 32;
    // Qt reports Shift+Tab as Key_Backtab, so both share 9 and the Shift shows in ViewShiftMask.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Home: return 36;
    case Qt::Key_End: return 35;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Plus: return 107;
    case Qt::Key_Minus: return 109;
    default: return 0;
  }
}

// The bits combine, so Shift with Alt gives 1 | 4 = 5; other modifiers, such as Meta, are dropped.
int16_t ViewShiftMask(unsigned m) {
  return int16_t(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
                 ((m & Qt::AltModifier) ? 4 : 0));
}

int16_t ViewButtonMask(unsigned b) {
  return int16_t(((b & Qt::LeftButton) ? 1 : 0) | ((b & Qt::RightButton) ? 2 : 0) |
                 ((b & Qt::MiddleButton) ? 4 : 0));
}

}  // namespace orvel
