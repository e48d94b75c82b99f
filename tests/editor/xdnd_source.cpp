// A drag source from outside the editor: drags one file over an X window with the X drag
// and drop messages a file manager sends, and reports what the window answered.
//   xdnd_source WINDOW URI drop|leave X,Y [X,Y ...]
// WINDOW is the target's top-level X window (decimal or 0x hex), URI the dragged file's
// URI, and each X,Y a position on the screen the drag passes, the last one where it is
// dropped (drop) or where it leaves the window again (leave). Prints one line per
// position, "status X Y accept" or "status X Y refuse", then "finished accept",
// "finished refuse" or "left". Exit 0 when every message was answered, 3 when the window
// stopped answering (or went away), 2 on wrong arguments, 1 without a display.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <sys/select.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool gWindowGone = false;

int OnXError(Display*, XErrorEvent* e) {
  if (e->error_code == BadWindow) gWindowGone = true;
  return 0;
}

struct Atoms {
  Atom aware, enter, position, status, leave, drop, finished, selection, copy, uriList, text,
      utf8Text;
  explicit Atoms(Display* d)
      : aware(XInternAtom(d, "XdndAware", False)),
        enter(XInternAtom(d, "XdndEnter", False)),
        position(XInternAtom(d, "XdndPosition", False)),
        status(XInternAtom(d, "XdndStatus", False)),
        leave(XInternAtom(d, "XdndLeave", False)),
        drop(XInternAtom(d, "XdndDrop", False)),
        finished(XInternAtom(d, "XdndFinished", False)),
        selection(XInternAtom(d, "XdndSelection", False)),
        copy(XInternAtom(d, "XdndActionCopy", False)),
        uriList(XInternAtom(d, "text/uri-list", False)),
        text(XInternAtom(d, "text/plain", False)),
        utf8Text(XInternAtom(d, "text/plain;charset=utf-8", False)) {}
};

class Source {
 public:
  Source(Display* d, Window target, std::string uri)
      : d_(d), atoms_(d), target_(target), uri_(std::move(uri)) {
    self_ = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(d, self_, PropertyChangeMask);
    XSetSelectionOwner(d, atoms_.selection, self_, CurrentTime);
    XSync(d, False);
  }
  ~Source() { XDestroyWindow(d_, self_); }

  void Enter() {
    // Version 5; the file as a URI list and as text, as file managers offer it, the types
    // given in the message itself.
    Send(atoms_.enter,
         {long(self_), 5L << 24, long(atoms_.uriList), long(atoms_.utf8Text), long(atoms_.text)});
  }
  // The target's answer to a position: 1 taken, 0 refused, -1 no answer.
  int Position(int x, int y) {
    Send(atoms_.position,
         {long(self_), 0, long(x) << 16 | (y & 0xffff), CurrentTime, long(atoms_.copy)});
    XEvent e;
    if (!WaitFor(atoms_.status, e)) return -1;
    return int(e.xclient.data.l[1] & 1);
  }
  void Leave() {
    Send(atoms_.leave, {long(self_), 0, 0, 0, 0});
    XSync(d_, False);
  }
  // The target's answer to the drop: 1 taken, 0 refused, -1 no answer.
  int Drop() {
    Send(atoms_.drop, {long(self_), 0, CurrentTime, 0, 0});
    XEvent e;
    if (!WaitFor(atoms_.finished, e)) return -1;
    return int(e.xclient.data.l[1] & 1);
  }

 private:
  void Send(Atom type, std::vector<long> l) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.display = d_;
    e.xclient.window = target_;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    for (size_t i = 0; i < l.size(); ++i) e.xclient.data.l[i] = l[i];
    XSendEvent(d_, target_, False, NoEventMask, &e);
    XFlush(d_);
  }
  // The file itself, for the target's request of the dragged data.
  void Answer(const XSelectionRequestEvent& r) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = d_;
    reply.xselection.requestor = r.requestor;
    reply.xselection.selection = r.selection;
    reply.xselection.target = r.target;
    reply.xselection.time = r.time;
    reply.xselection.property = None;
    if (r.target == atoms_.uriList || r.target == atoms_.text || r.target == atoms_.utf8Text) {
      const std::string data = r.target == atoms_.uriList ? uri_ + "\r\n" : uri_;
      XChangeProperty(d_, r.requestor, r.property, r.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
      reply.xselection.property = r.property;
    }
    XSendEvent(d_, r.requestor, False, NoEventMask, &reply);
    XFlush(d_);
  }
  // Serves the target's data requests until a message of `type` arrives; false after ten
  // seconds without one, or once the target is gone.
  bool WaitFor(Atom type, XEvent& out) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const int fd = ConnectionNumber(d_);
    while (!gWindowGone) {
      while (XPending(d_)) {
        XNextEvent(d_, &out);
        if (out.type == SelectionRequest) Answer(out.xselectionrequest);
        if (out.type == ClientMessage && out.xclient.message_type == type) return true;
      }
      const auto left = end - std::chrono::steady_clock::now();
      if (left <= std::chrono::steady_clock::duration::zero()) return false;
      timeval tv{0, 50000};
      fd_set fds;
      FD_ZERO(&fds);
      FD_SET(fd, &fds);
      select(fd + 1, &fds, nullptr, nullptr, &tv);
      // A target that crashed leaves its window behind no more.
      XWindowAttributes a;
      XGetWindowAttributes(d_, target_, &a);
      XSync(d_, False);
    }
    return false;
  }

  Display* d_;
  Atoms atoms_;
  Window target_;
  Window self_ = 0;
  std::string uri_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (std::strcmp(argv[3], "drop") != 0 && std::strcmp(argv[3], "leave") != 0)) {
    std::fprintf(stderr, "usage: xdnd_source WINDOW URI drop|leave X,Y [X,Y ...]\n");
    return 2;
  }
  const Window target = std::strtoul(argv[1], nullptr, 0);
  std::vector<std::pair<int, int>> points;
  for (int i = 4; i < argc; ++i) {
    int x = 0, y = 0;
    if (std::sscanf(argv[i], "%d,%d", &x, &y) != 2) {
      std::fprintf(stderr, "xdnd_source: not a position: %s\n", argv[i]);
      return 2;
    }
    points.emplace_back(x, y);
  }
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "xdnd_source: no X display\n");
    return 1;
  }
  XSetErrorHandler(OnXError);
  Source source(d, target, argv[2]);
  source.Enter();
  for (const auto& [x, y] : points) {
    const int answer = source.Position(x, y);
    if (answer < 0) {
      std::printf("no answer at %d %d\n", x, y);
      return 3;
    }
    std::printf("status %d %d %s\n", x, y, answer ? "accept" : "refuse");
    std::fflush(stdout);
  }
  if (std::strcmp(argv[3], "leave") == 0) {
    source.Leave();
    std::printf("left\n");
  } else {
    const int answer = source.Drop();
    if (answer < 0) {
      std::printf("no answer to the drop\n");
      return 3;
    }
    std::printf("finished %s\n", answer ? "accept" : "refuse");
  }
  std::fflush(stdout);
  XCloseDisplay(d);
  return 0;
}
