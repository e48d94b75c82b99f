// Windows of other processes on the X display, as a window manager sees them: found by
// their process and title, closed by their close box.
#pragma once

#include <sys/types.h>

namespace orvel::testing {

// The shown top-level window of process `pid` titled `title`; 0 when there is none.
unsigned long ShownWindowOf(pid_t pid, const char* title);

// What a click on the window's close box sends: WM_DELETE_WINDOW. False without a display.
bool SendCloseBox(unsigned long window);

}  // namespace orvel::testing
