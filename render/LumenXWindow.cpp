// The view in a foreign X window, through GLX on the window's visual.
#include "render/LumenXWindow.h"

#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <string>
#include <utility>

// Xlib names its status type with a macro, which hides ours.
#undef Status

namespace orvel {
namespace {

// A context made on a foreign window's visual shares no objects with any other, so each
// view is a share group of its own: its number past the other views' groups.
constexpr int kFirstXWindowShareGroup = 3;

// X errors come asynchronously; the last one is kept here instead of ending the process
// (Xlib's default), and the next call that syncs reports it.
int lastXError = 0;
int KeepXError(Display*, XErrorEvent* e) {
  lastXError = e->error_code;
  return 0;
}

Display* Dpy(void* d) { return static_cast<Display*>(d); }

std::string XErrorText(Display* d, int code) {
  char text[256] = {};
  XGetErrorText(d, code, text, sizeof text);
  return text;
}

}  // namespace

LumenXWindow::LumenXWindow(unsigned long window, std::string name)
    : window_(window), name_(std::move(name)) {}

std::string LumenXWindow::Name() const {
  if (!name_.empty()) return name_;
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%lx", window_);
  return hex;
}

LumenXWindow::~LumenXWindow() {
  if (!display_) return;
  Display* d = Dpy(display_);
  if (context_) {
    if (MakeCurrent()) ContextDying();
    glXMakeCurrent(d, None, nullptr);
    glXDestroyContext(d, static_cast<GLXContext>(context_));
  }
  XCloseDisplay(d);
}

Status LumenXWindow::Open() {
  if (context_) return Status::Ok();
  if (!display_) {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return Status::Fail("cannot open the X display");
    display_ = d;
    XSetErrorHandler(KeepXError);
  }
  Display* d = Dpy(display_);
  if (window_ == 0) window_ = DefaultRootWindow(d);

  lastXError = 0;
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, window_, &wa) || lastXError)
    return Status::Fail("there is no X window " + Name());

  // The context must use the window's own visual; pick the GL configuration of that visual
  // with the deepest depth buffer.
  XVisualInfo templ{};
  templ.visualid = XVisualIDFromVisual(wa.visual);
  int count = 0;
  XVisualInfo* infos = XGetVisualInfo(d, VisualIDMask, &templ, &count);
  if (!infos || count < 1) return Status::Fail("the window's visual is unknown");
  int useGL = 0;
  glXGetConfig(d, &infos[0], GLX_USE_GL, &useGL);
  if (!useGL) {
    XFree(infos);
    return Status::Fail("the window's visual cannot be drawn with OpenGL");
  }
  GLXContext c = glXCreateContext(d, &infos[0], nullptr, True);
  XFree(infos);
  XSync(d, False);
  if (!c || lastXError) return Status::Fail("cannot create an OpenGL context for the window");
  context_ = c;
  if (!MakeCurrent()) return Status::Fail("cannot draw into the window");
  ContextReady(kFirstXWindowShareGroup + DeviceContext());
  return QuerySize();
}

Status LumenXWindow::QuerySize() {
  Display* d = Dpy(display_);
  lastXError = 0;
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, window_, &wa) || lastXError)
    return Status::Fail("the X window " + Name() + " is gone");
  width_ = wa.width;
  height_ = wa.height;
  return Status::Ok();
}

bool LumenXWindow::MakeCurrent() {
  if (!display_ || !context_) return false;
  return glXMakeCurrent(Dpy(display_), window_, static_cast<GLXContext>(context_));
}

void LumenXWindow::InitGraphics() {
  Status s = Open();
  if (!s) {
    lastError_ = s.error();
    return;
  }
  started_ = true;
}

Status LumenXWindow::DrawFrame() {
  if (Status s = Open(); !s) return s;
  if (Status s = QuerySize(); !s) return s;
  if (!MakeCurrent()) return Status::Fail("cannot draw into the window");
  RenderFrame(width_, height_);
  Display* d = Dpy(display_);
  glXSwapBuffers(d, window_);
  XSync(d, False);
  if (lastXError) {
    const std::string text = XErrorText(d, lastXError);
    lastXError = 0;
    return Status::Fail("drawing into the window failed: " + text);
  }
  return Status::Ok();
}

void LumenXWindow::Redraw() {
  Status s = DrawFrame();
  if (!s) lastError_ = s.error();
}

Result<RgbImage> LumenXWindow::ReadFrame() {
  if (!MakeCurrent()) return Result<RgbImage>::Fail("the view has no context");
  glReadBuffer(GL_FRONT);
  RgbImage img = ReadFramebufferRGB(width_, height_);
  glReadBuffer(GL_BACK);
  return img;
}

}  // namespace orvel
