// Top-level windows found through their _NET_WM_PID and WM_NAME, closed through
// WM_PROTOCOLS.
#include "tests/editor/XWindows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace orvel::testing {

// Walks the direct children of the root window and stops at the first whose process, title and map
// state all match. The id stays usable after the connection closes, since it names a window on the
// server.
unsigned long ShownWindowOf(pid_t pid, const char* title) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 0;
  // With True the atom is not created: None means no client has ever used the name, so no window
  // can carry the property.
  const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
  Window found = 0, root = 0, parent = 0, *kids = nullptr;
  unsigned count = 0;
  if (pidAtom != None && XQueryTree(d, DefaultRootWindow(d), &root, &parent, &kids, &count)) {
    for (unsigned i = 0; i < count && !found; ++i) {
      Atom type;
      int format;
      unsigned long items, after;
      unsigned char* data = nullptr;
      // A property of another type comes back with no items, so it fails the count test below.
      if (XGetWindowProperty(d, kids[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items,
                             &after, &data) == Success &&
          data && items == 1 &&
          static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data)) == pid) {
        char* name = nullptr;
        XWindowAttributes a;
        if (XFetchName(d, kids[i], &name) && name && std::strcmp(name, title) == 0 &&
            XGetWindowAttributes(d, kids[i], &a) && a.map_state == IsViewable)
          found = kids[i];
        if (name) XFree(name);
      }
      if (data) XFree(data);
    }
    if (kids) XFree(kids);
  }
  XCloseDisplay(d);
  return found;
}

bool SendCloseBox(unsigned long window) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return false;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 selects the data.l array, filled with the protocol's atom and then a timestamp.
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window.
  // True means the event was sent, not that the window has closed.
  const bool ok = XSendEvent(d, window, False, NoEventMask, &e) != 0;
  XFlush(d);
  XCloseDisplay(d);
  return ok;
}

}  // namespace orvel::testing
