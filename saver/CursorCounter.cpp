// Cursor counter steps of HideCursor and RestoreCursor, and the Qt-backed counter.
#include "saver/CursorCounter.h"

#include <QCursor>
#include <QGuiApplication>

namespace orvel::saver {

// Moves the counter by single steps and reads it from what each step returns. From 3, saved is 3,
// then it falls to -2, climbs to 0 and ends at -1.
int16_t HideCursor(CursorCounter& c) {
  const int16_t saved = static_cast<int16_t>(c.Hide() + 1);
  while (c.Hide() >= -1) {
  }
  while (c.Show() < 0) {
  }
  c.Hide();
  return saved;
}

void RestoreCursor(CursorCounter& c, int16_t saved) {
  while (c.Hide() >= saved) {
  }
  // Starting below saved, steps of one must meet it exactly.
  while (c.Show() != saved) {
  }
}

CursorCounter& AppCursor() {
  static CursorCounter counter(0, [](bool visible) {
    if (!qGuiApp) return;
    if (visible)
      QGuiApplication::restoreOverrideCursor();
    else
      QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
  });
  return counter;
}

}  // namespace orvel::saver
