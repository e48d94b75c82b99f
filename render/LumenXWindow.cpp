// The view in a foreign X window, through GLX on the window's visual.
#include "render/LumenXWindow.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <type_traits>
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

// The framebuffer object calls, from the context's driver.
struct FboCalls {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
  PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer = nullptr;

  bool Load() {
    auto load = [](auto& f, const char* name) {
      f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(
          glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
      return f != nullptr;
    };
    return load(GenFramebuffers, "glGenFramebuffers") &&
           load(DeleteFramebuffers, "glDeleteFramebuffers") &&
           load(BindFramebuffer, "glBindFramebuffer") &&
           load(GenRenderbuffers, "glGenRenderbuffers") &&
           load(DeleteRenderbuffers, "glDeleteRenderbuffers") &&
           load(BindRenderbuffer, "glBindRenderbuffer") &&
           load(RenderbufferStorage, "glRenderbufferStorage") &&
           load(FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
           load(CheckFramebufferStatus, "glCheckFramebufferStatus") &&
           load(BlitFramebuffer, "glBlitFramebuffer");
  }
};

FboCalls& Fbo() {
  static FboCalls calls;
  return calls;
}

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
    if (MakeCurrent()) {
      ReleaseFramebuffer();
      ContextDying();
    }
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
  int useGL = 0, depthBits = 0, doubleBuffer = 0;
  glXGetConfig(d, &infos[0], GLX_USE_GL, &useGL);
  glXGetConfig(d, &infos[0], GLX_DEPTH_SIZE, &depthBits);
  glXGetConfig(d, &infos[0], GLX_DOUBLEBUFFER, &doubleBuffer);
  // A visual without a depth buffer (some hosts' windows) would draw every object over
  // the ones before it: the frames are drawn offscreen with a depth buffer of their own.
  offscreen_ = depthBits == 0;
  doubleBuffered_ = doubleBuffer != 0;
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
  if (offscreen_ && !Fbo().Load())
    return Status::Fail("the window has no depth buffer and OpenGL has no framebuffer objects");
  ContextReady(kFirstXWindowShareGroup + DeviceContext());
  return QuerySize();
}

Status LumenXWindow::QuerySize() {
  Display* d = Dpy(display_);
  lastXError = 0;
  XWindowAttributes wa{};
  if (!XGetWindowAttributes(d, window_, &wa) || lastXError) {
    windowGone_ = true;
    return Status::Fail("the X window " + Name() + " is gone");
  }
  width_ = wa.width;
  height_ = wa.height;
  return Status::Ok();
}

bool LumenXWindow::MakeCurrent() {
  if (!display_ || !context_) return false;
  return glXMakeCurrent(Dpy(display_), window_, static_cast<GLXContext>(context_));
}

Status LumenXWindow::OpenGraphics() {
  Status s = Open();
  if (!s) lastError_ = s.error();
  return s;
}

Status LumenXWindow::DrawFrame() {
  if (Status s = Open(); !s) return s;
  if (Status s = QuerySize(); !s) return s;
  if (!MakeCurrent()) return Status::Fail("cannot draw into the window");
  if (offscreen_) {
    if (Status s = PrepareFramebuffer(); !s) return s;
    Fbo().BindFramebuffer(GL_FRAMEBUFFER, fbo_);
    RenderFrame(width_, height_);
    // The picture to the window; the depth buffer stays offscreen.
    Fbo().BindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    Fbo().BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDrawBuffer(doubleBuffered_ ? GL_BACK : GL_FRONT);
    Fbo().BlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    Fbo().BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!doubleBuffered_) glFlush();
  } else {
    RenderFrame(width_, height_);
  }
  Display* d = Dpy(display_);
  glXSwapBuffers(d, window_);
  XSync(d, False);
  if (lastXError) {
    const std::string text = XErrorText(d, lastXError);
    lastXError = 0;
    // Most often the window's owner destroyed it during the frame (a settings dialog
    // closing its preview): then the window is gone, not the drawing broken.
    if (Status s = QuerySize(); !s) return s;
    return Status::Fail("drawing into the window failed: " + text);
  }
  return Status::Ok();
}

Status LumenXWindow::PrepareFramebuffer() {
  if (fbo_ && fboWidth_ == width_ && fboHeight_ == height_) return Status::Ok();
  FboCalls& f = Fbo();
  ReleaseFramebuffer();
  f.GenFramebuffers(1, &fbo_);
  f.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  f.GenRenderbuffers(1, &colour_);
  f.BindRenderbuffer(GL_RENDERBUFFER, colour_);
  f.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, std::max(1, width_), std::max(1, height_));
  f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  f.GenRenderbuffers(1, &depth_);
  f.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  f.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, std::max(1, width_),
                        std::max(1, height_));
  f.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  const GLenum status = f.CheckFramebufferStatus(GL_FRAMEBUFFER);
  f.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    ReleaseFramebuffer();
    return Status::Fail("cannot make a framebuffer with a depth buffer for the window");
  }
  fboWidth_ = width_;
  fboHeight_ = height_;
  return Status::Ok();
}

void LumenXWindow::ReleaseFramebuffer() {
  FboCalls& f = Fbo();
  if (fbo_) f.DeleteFramebuffers(1, &fbo_);
  if (colour_) f.DeleteRenderbuffers(1, &colour_);
  if (depth_) f.DeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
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
