// orvel, the 3D scene editor: starts in mConstants::Main.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <thread>

#include "editor/mConstants.h"
#include "render/LumenWidget.h"

namespace {

// Initialises a display without a window system. That loads and links the GL driver,
// most of what the first GL context costs; the libraries stay loaded for the views.
EGLDisplay LoadGLDriver() {
  EGLDisplay display =
      eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) return EGL_NO_DISPLAY;
  EGLint major = 0, minor = 0;
  if (!eglInitialize(display, &major, &minor)) return EGL_NO_DISPLAY;
  return display;
}

}  // namespace

int main(int argc, char** argv) {
  orvel::mConstants::Trace("main");
  // Shared GL contexts (the About box draws with the main view's font) and the view's
  // surface format, both before the application object exists.
  orvel::LumenWidget::PrepareApplication();
  // The application makes the shared GL context as it starts, and the splash needs
  // fontconfig's configuration and font caches next: both are loaded beside the
  // application's own set-up.
  EGLDisplay driver = EGL_NO_DISPLAY;
  std::thread glSetUp([&driver] { driver = LoadGLDriver(); });
  std::thread fontSetUp([] { FcInit(); });
  QApplication app(argc, argv);
  glSetUp.join();
  fontSetUp.join();
  orvel::mConstants::Trace("application made");
  // The views' contexts keep the driver loaded; this display is not needed any more.
  if (driver != EGL_NO_DISPLAY) eglTerminate(driver);
  orvel::mConstants::Main(app.arguments().mid(1));
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
