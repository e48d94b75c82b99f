// orvel, the 3D scene editor: starts in mConstants::Main.
#include <QApplication>

#include "editor/mConstants.h"

int main(int argc, char** argv) {
  // The About box's view draws with a font made in the main view: the GL contexts share.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  orvel::mConstants::Main(app.arguments().mid(1));
  const int rc = app.exec();
  orvel::mConstants::Shutdown();
  return rc;
}
