// orvel, the 3D scene editor: starts in mConstants::Main.
#include <QApplication>

#include "editor/mConstants.h"
#include "render/AppIdentity.h"
#include "render/LumenWidget.h"
#include "render/QtRussian.h"

int main(int argc, char** argv) {
  orvel::mConstants::Trace("main");
  // Shared GL contexts (the About box draws with the main view's font) and the view's
  // surface format, both before the application object exists.
  orvel::LumenWidget::PrepareApplication();
  QApplication app(argc, argv);
  orvel::InstallQtRussian(app);
  orvel::InstallAppIdentity(app, orvel::kEditorDesktopName);
  orvel::mConstants::Trace("application made");
  orvel::mConstants::Main(app.arguments().mid(1));
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
