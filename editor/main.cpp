// orvel, the 3D scene editor: starts in mConstants::Main.
#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <thread>

#include "editor/mConstants.h"
#include "render/LumenWidget.h"

int main(int argc, char** argv) {
  // Shared GL contexts (the About box draws with the main view's font) and the view's
  // surface format, both before the application object exists.
  orvel::LumenWidget::PrepareApplication();
  // Making the application loads the GL driver; meanwhile fontconfig reads its
  // configuration and font caches, which the splash's fonts need next.
  std::thread fontSetUp([] { FcInit(); });
  orvel::mConstants::Trace("main");
  QApplication app(argc, argv);
  fontSetUp.join();
  orvel::mConstants::Trace("application made");
  orvel::mConstants::Main(app.arguments().mid(1));
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
