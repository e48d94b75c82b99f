// The cursor display counter: hide and show each return the new counter, and the
// cursor is shown while the counter is 0 or more. HideCursor and RestoreCursor of the
// full-screen window work on top of it.
#pragma once

#include <cstdint>
#include <functional>

namespace orvel::saver {

class CursorCounter {
 public:
  // Called with the new visibility whenever it changes.
  using VisibilityHook = std::function<void(bool visible)>;

  explicit CursorCounter(int32_t start = 0, VisibilityHook hook = {})
      : count_(start), hook_(std::move(hook)) {}

  int32_t Hide() { return Step(-1); }
  int32_t Show() { return Step(+1); }
  int32_t Count() const { return count_; }
  bool Visible() const { return count_ >= 0; }

 private:
  int32_t Step(int32_t d) {
    const bool was = Visible();
    count_ += d;
    if (hook_ && was != Visible()) hook_(Visible());
    return count_;
  }
  int32_t count_;
  VisibilityHook hook_;
};

// Hides the cursor whatever the counter was: returns the counter as it was before,
// and leaves it at -1.
int16_t HideCursor(CursorCounter& c);

// Brings the counter back to `saved`, the value HideCursor returned.
void RestoreCursor(CursorCounter& c, int16_t saved);

// The process's counter, applied to Qt's application cursor (a blank override cursor
// while hidden). Needs a QGuiApplication while the counter changes visibility.
CursorCounter& AppCursor();

}  // namespace orvel::saver
