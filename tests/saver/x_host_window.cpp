// A stand-in for a screen saver host: makes an X window (x_host_window W H [nodepth]; with
// "nodepth" on a double-buffered GL visual without a depth buffer, as some hosts' windows
// are) and prints its id, then answers
// commands on standard input, one a line:
//   size W H    resize the window
//   pixel X Y   print the window's pixel as "R G B" (0..255 each)
//   focus       give the window the keyboard focus
//   quit        destroy the window and end
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 200;
  const int height = argc > 2 ? std::atoi(argv[2]) : 150;
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "x_host_window: no X display\n");
    return 1;
  }
  Window w = 0;
  if (argc > 3 && std::strcmp(argv[3], "nodepth") == 0) {
    XVisualInfo templ{};
    templ.screen = DefaultScreen(d);
    templ.c_class = TrueColor;
    int count = 0;
    XVisualInfo* infos = XGetVisualInfo(d, VisualScreenMask | VisualClassMask, &templ, &count);
    const XVisualInfo* chosen = nullptr;
    for (int i = 0; infos && i < count && !chosen; ++i) {
      int gl = 0, depth = 1, doubled = 0;
      glXGetConfig(d, &infos[i], GLX_USE_GL, &gl);
      glXGetConfig(d, &infos[i], GLX_DEPTH_SIZE, &depth);
      glXGetConfig(d, &infos[i], GLX_DOUBLEBUFFER, &doubled);
      if (gl && depth == 0 && doubled && infos[i].depth == 24) chosen = &infos[i];
    }
    if (!chosen) {
      std::fprintf(stderr, "x_host_window: no GL visual without a depth buffer\n");
      return 1;
    }
    XSetWindowAttributes wa{};
    wa.colormap = XCreateColormap(d, DefaultRootWindow(d), chosen->visual, AllocNone);
    wa.border_pixel = 0;
    wa.background_pixel = 0;
    w = XCreateWindow(d, DefaultRootWindow(d), 10, 10, width, height, 0, chosen->depth, InputOutput,
                      chosen->visual, CWColormap | CWBorderPixel | CWBackPixel, &wa);
    XFree(infos);
  } else {
    w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, width, height, 0, 0, 0);
  }
  XMapRaised(d, w);
  XSync(d, False);
  std::printf("0x%lx\n", w);
  std::fflush(stdout);

  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    int a = 0, b = 0;
    if (std::sscanf(line, "size %d %d", &a, &b) == 2) {
      XResizeWindow(d, w, a, b);
      XSync(d, False);
      std::printf("ok\n");
    } else if (std::sscanf(line, "pixel %d %d", &a, &b) == 2) {
      XImage* img = XGetImage(d, w, a, b, 1, 1, AllPlanes, ZPixmap);
      int rgb[3] = {0, 0, 0};
      if (img) {
        const unsigned long p = XGetPixel(img, 0, 0);
        const unsigned long masks[3] = {img->red_mask, img->green_mask, img->blue_mask};
        for (int i = 0; i < 3; ++i) {
          unsigned long m = masks[i];
          int shift = 0;
          while (m && !(m & 1)) m >>= 1, ++shift;
          rgb[i] = m ? int(((p >> shift) & m) * 255 / m) : 0;
        }
        XDestroyImage(img);
      }
      std::printf("%d %d %d\n", rgb[0], rgb[1], rgb[2]);
    } else if (std::strncmp(line, "focus", 5) == 0) {
      XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
      XSync(d, False);
      std::printf("ok\n");
    } else if (std::strncmp(line, "quit", 4) == 0) {
      break;
    } else {
      std::printf("?\n");
    }
    std::fflush(stdout);
  }
  XDestroyWindow(d, w);
  XCloseDisplay(d);
  return 0;
}
