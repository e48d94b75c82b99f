// The offscreen view: EGL on Mesa's surfaceless platform, desktop GL, a framebuffer object.
#include "render/LumenOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace orvel {
namespace {

// A failure of the offscreen GL, in the words of its own layer.
Fault GlFault(std::string detail) {
  return Fault::Of(FaultKind::kGraphics).Detail(std::move(detail));
}

// The offscreen views' contexts all share with one root context, so fonts and other GL
// objects pass between them; the root lives as long as the process.
constexpr int kOffscreenShareGroup = 2;

// A root other than EGL_NO_CONTEXT marks a complete set-up; otherwise error names the step that
// failed.
struct Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLConfig config = nullptr;
  EGLContext root = EGL_NO_CONTEXT;
  std::string error;
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers = nullptr;
  PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers = nullptr;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer = nullptr;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers = nullptr;
  PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers = nullptr;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer = nullptr;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage = nullptr;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer = nullptr;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus = nullptr;
};

// Finds whole names only: EGL_MESA_platform occurs in EGL_MESA_platform_surfaceless, but the next
// character there is an underscore, so the search moves on. A null list, which a failed
// eglQueryString gives, holds no extension.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = list; (p = std::strstr(p, name)); p += n)
    if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

// The compatibility profile comes first because picking uses matrix stacks and glPushAttrib, which
// a core profile lacks. If EGL refuses it, the second try leaves version and profile to EGL.
EGLContext NewContext(const Egl& egl, EGLContext share) {
  const EGLint compat[] = {EGL_CONTEXT_OPENGL_PROFILE_MASK,
                           EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT, EGL_NONE};
  EGLContext c = eglCreateContext(egl.display, egl.config, share, compat);
  if (c == EGL_NO_CONTEXT) c = eglCreateContext(egl.display, egl.config, share, nullptr);
  return c;
}

// The field's own type gives the cast; a name EGL cannot find leaves the field null, which Shared
// tests afterwards.
template <class F>
void Load(F& f, const char* name) {
  f = reinterpret_cast<F>(eglGetProcAddress(name));
}

// Sets up the display, config and root context once; later calls return the same state.
Egl& Shared() {
  // The static is initialised once even if threads race here, and a failure is kept as well: no
  // later call tries again.
  static Egl egl = [] {
    Egl e;
    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!HasExtension(clientExt, "EGL_MESA_platform_surfaceless")) {
      e.error = "EGL has no surfaceless platform";
      return e;
    }
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
      e.error = "eglGetPlatformDisplayEXT is missing";
      return e;
    }
    e.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (e.display == EGL_NO_DISPLAY || !eglInitialize(e.display, &major, &minor)) {
      e.error = "cannot initialise the surfaceless EGL display";
      // DoneCurrent goes by this field, so a display that failed to initialise must not stay in
      // it.
      e.display = EGL_NO_DISPLAY;
      return e;
    }
    // EGL starts each thread on OpenGL ES, and the choice is per thread, so Open and MakeCurrent
    // make it again.
    if (!eglBindAPI(EGL_OPENGL_API)) {
      e.error = "EGL has no desktop OpenGL";
      return e;
    }
    const EGLint attribs[] = {EGL_RENDERABLE_TYPE,
                              EGL_OPENGL_BIT,
                              EGL_RED_SIZE,
                              8,
                              EGL_GREEN_SIZE,
                              8,
                              EGL_BLUE_SIZE,
                              8,
                              EGL_NONE};
    EGLint count = 0;
    // The call can succeed and match nothing, hence the count. Frames go to a framebuffer object
    // with storage of its own, so a context without a config will do where the display allows one.
    if (!eglChooseConfig(e.display, attribs, &e.config, 1, &count) || count < 1) {
      const char* dispExt = eglQueryString(e.display, EGL_EXTENSIONS);
      if (!HasExtension(dispExt, "EGL_KHR_no_config_context")) {
        e.error = "no EGL config for desktop OpenGL";
        return e;
      }
      e.config = EGL_NO_CONFIG_KHR;
    }
    e.root = NewContext(e, EGL_NO_CONTEXT);
    if (e.root == EGL_NO_CONTEXT) {
      e.error = "cannot create an OpenGL context";
      return e;
    }
    Load(e.GenFramebuffers, "glGenFramebuffers");
    Load(e.DeleteFramebuffers, "glDeleteFramebuffers");
    Load(e.BindFramebuffer, "glBindFramebuffer");
    Load(e.GenRenderbuffers, "glGenRenderbuffers");
    Load(e.DeleteRenderbuffers, "glDeleteRenderbuffers");
    Load(e.BindRenderbuffer, "glBindRenderbuffer");
    Load(e.RenderbufferStorage, "glRenderbufferStorage");
    Load(e.FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    Load(e.CheckFramebufferStatus, "glCheckFramebufferStatus");
    // Clearing the root below makes Open fail with this error before any of these pointers is
    // called.
    if (!e.GenFramebuffers || !e.BindFramebuffer || !e.GenRenderbuffers || !e.RenderbufferStorage ||
        !e.FramebufferRenderbuffer || !e.CheckFramebufferStatus || !e.DeleteFramebuffers ||
        !e.DeleteRenderbuffers || !e.BindRenderbuffer) {
      e.error = "OpenGL has no framebuffer objects";
      eglDestroyContext(e.display, e.root);
      e.root = EGL_NO_CONTEXT;
    }
    return e;
  }();
  return egl;
}

}  // namespace

LumenOffscreen::LumenOffscreen(int32_t width, int32_t height)
    : fbWidth_(width), fbHeight_(height) {}

// ContextDying and the framebuffer's deletion come first, while the context is current. EGL puts
// off destroying a context that is still current, so it is released before that. Afterwards this
// thread has no current context, and another view must call MakeCurrent again.
LumenOffscreen::~LumenOffscreen() {
  if (!context_) return;
  Egl& egl = Shared();
  if (MakeCurrent()) {
    ContextDying();
    DestroyFramebuffer();
  }
  eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(egl.display, static_cast<EGLContext>(context_));
}

// A failure after the context is made destroys it and clears context_, so a later call starts
// afresh. context_ is set before MakeCurrent, which reads it.
Status LumenOffscreen::Open() {
  if (context_) return Status::Ok();
  Egl& egl = Shared();
  if (egl.root == EGL_NO_CONTEXT) return Status::Fail(GlFault(egl.error));
  if (!eglBindAPI(EGL_OPENGL_API)) return Status::Fail(GlFault("EGL has no desktop OpenGL"));
  EGLContext c = NewContext(egl, egl.root);
  if (c == EGL_NO_CONTEXT) return Status::Fail(GlFault("cannot create an OpenGL context"));
  context_ = c;
  if (!MakeCurrent()) {
    eglDestroyContext(egl.display, c);
    context_ = nullptr;
    return Status::Fail(GlFault("cannot make the OpenGL context current"));
  }
  Status fb = CreateFramebuffer();
  if (!fb) {
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl.display, c);
    context_ = nullptr;
    return fb;
  }
  // Runs last, with the context current and the framebuffer bound. The on-screen views pass 1; the
  // numbers must differ because the two kinds of context share no GL objects.
  ContextReady(kOffscreenShareGroup);
  return Status::Ok();
}

// A context without a surface has no default framebuffer to draw in, so the view's own is bound
// too. While Open is still building, fbo_ is 0 and the bind is skipped.
bool LumenOffscreen::MakeCurrent() {
  if (!context_) return false;
  Egl& egl = Shared();
  eglBindAPI(EGL_OPENGL_API);
  if (!eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE,
                      static_cast<EGLContext>(context_)))
    return false;
  if (fbo_) egl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return true;
}

void LumenOffscreen::DoneCurrent() {
  Egl& egl = Shared();
  if (egl.display != EGL_NO_DISPLAY)
    eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// Needs the context current and the three names at 0, since it overwrites them. The new
// framebuffer stays bound on success.
Status LumenOffscreen::CreateFramebuffer() {
  Egl& egl = Shared();
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  // With a limit of 16384, a side of 16384 passes, while 0 and 16385 fail before any object is
  // made. If the query fails, maxSize stays 0 and every size is refused.
  if (fbWidth_ < 1 || fbHeight_ < 1 || fbWidth_ > maxSize || fbHeight_ > maxSize)
    return Status::Fail(GlFault("view size " + std::to_string(fbWidth_) + "x" +
                                std::to_string(fbHeight_) + " is out of range"));
  egl.GenFramebuffers(1, &fbo_);
  egl.BindFramebuffer(GL_FRAMEBUFFER, fbo_);
  egl.GenRenderbuffers(1, &colour_);
  egl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
  egl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, fbWidth_, fbHeight_);
  egl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  egl.GenRenderbuffers(1, &depth_);
  egl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
  egl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, fbWidth_, fbHeight_);
  egl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (egl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    DestroyFramebuffer();
    return Status::Fail(GlFault("the framebuffer is incomplete"));
  }
  glDrawBuffer(GL_COLOR_ATTACHMENT0);
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // Named with its class because this class's own SetSize would find the size unchanged and return
  // without telling the core.
  LumenCore::SetSize(fbWidth_, fbHeight_);
  return Status::Ok();
}

// Needs the view's context current, as framebuffer objects are not shared between contexts. Zeroed
// names make a second call harmless and keep MakeCurrent from binding a deleted framebuffer.
void LumenOffscreen::DestroyFramebuffer() {
  Egl& egl = Shared();
  egl.BindFramebuffer(GL_FRAMEBUFFER, 0);
  if (fbo_) egl.DeleteFramebuffers(1, &fbo_);
  if (colour_) egl.DeleteRenderbuffers(1, &colour_);
  if (depth_) egl.DeleteRenderbuffers(1, &depth_);
  fbo_ = colour_ = depth_ = 0;
}

// Without a context the size is only noted, and a side out of range comes to light in Open. With
// one, the framebuffer is replaced, so the last frame is gone until the next draw.
Status LumenOffscreen::SetSize(int32_t width, int32_t height) {
  if (context_ && fbo_ && width == fbWidth_ && height == fbHeight_) return Status::Ok();
  int32_t oldW = fbWidth_, oldH = fbHeight_;
  fbWidth_ = width, fbHeight_ = height;
  if (!context_) {
    LumenCore::SetSize(width, height);
    return Status::Ok();
  }
  if (!MakeCurrent()) return Status::Fail(GlFault("cannot make the OpenGL context current"));
  DestroyFramebuffer();
  Status s = CreateFramebuffer();
  if (!s) {
    // Keep a working framebuffer of the old size.
    fbWidth_ = oldW, fbHeight_ = oldH;
    (void)CreateFramebuffer();
  }
  // Still the failure of the requested size, even when the old size was restored.
  return s;
}

Status LumenOffscreen::OpenGraphics() {
  Status s = Open();
  if (!s) lastError_ = s.error();
  return s;
}

Status LumenOffscreen::DrawFrame() {
  Status s = Open();
  if (!s) return s;
  // Open returns early on an existing context without making it current.
  if (!MakeCurrent()) return Status::Fail(GlFault("cannot make the OpenGL context current"));
  RenderFrame(fbWidth_, fbHeight_);
  return Status::Ok();
}

void LumenOffscreen::Redraw() {
  Status s = DrawFrame();
  if (!s) lastError_ = s.error();
}

Result<RgbImage> LumenOffscreen::ReadFrame() {
  if (!context_) return Result<RgbImage>::Fail(GlFault("the view has no context"));
  if (!MakeCurrent())
    return Result<RgbImage>::Fail(GlFault("cannot make the OpenGL context current"));
  return ReadFramebufferRGB(fbWidth_, fbHeight_);
}

Result<std::vector<uint8_t>> LumenOffscreen::ReadFrameRGBA() {
  using Out = Result<std::vector<uint8_t>>;
  if (!context_) return Out::Fail(GlFault("the view has no context"));
  if (!MakeCurrent()) return Out::Fail(GlFault("cannot make the OpenGL context current"));
  // Widened before multiplying: a view of 32768 by 32768 needs 4 GiB, beyond int32_t. At 640 by
  // 480 this is 1,228,800 bytes.
  std::vector<uint8_t> pixels(size_t(fbWidth_) * size_t(fbHeight_) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, fbWidth_, fbHeight_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  if (glGetError() != GL_NO_ERROR) return Out::Fail(GlFault("the view's pixels could not be read"));
  return pixels;
}

Result<std::vector<float>> LumenOffscreen::ReadDepth() {
  using Out = Result<std::vector<float>>;
  if (!context_) return Out::Fail(GlFault("the view has no context"));
  if (!MakeCurrent()) return Out::Fail(GlFault("cannot make the OpenGL context current"));
  std::vector<float> depth(size_t(fbWidth_) * size_t(fbHeight_));
  // Each float takes 4 bytes, so rows packed to 4 leave no gaps and fill the vector exactly.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, fbWidth_, fbHeight_, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  if (glGetError() != GL_NO_ERROR) return Out::Fail(GlFault("the view's depth could not be read"));
  return depth;
}

Result<int32_t> OffscreenFramebufferLimit() {
  // Kept for the whole process, a failure included. The 1 by 1 probe is destroyed within the first
  // call, which leaves this thread with no current context.
  static Result<int32_t> limit = [] {
    LumenOffscreen probe(1, 1);
    return probe.MaxFramebufferSide();
  }();
  return limit;
}

Result<int32_t> LumenOffscreen::MaxFramebufferSide() {
  if (Status s = Open(); !s) return Result<int32_t>::Fail(s.fault());
  if (!MakeCurrent())
    return Result<int32_t>::Fail(GlFault("cannot make the OpenGL context current"));
  GLint renderbuffer = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // A frame needs both its buffers and its viewport to fit, so the smallest limit wins: 16384,
  // 32768 and 32768 give 16384.
  return int32_t(std::min({renderbuffer, viewport[0], viewport[1]}));
}

}  // namespace orvel
