// The window icon from the icon pictures built into the program (dist/ makes them).
#include "forms/AppIdentity.h"

#include <QDir>
#include <QGuiApplication>

namespace orvel {

QIcon AppIcon() {
  QIcon icon;
  const QDir dir(QStringLiteral(":/orvel/icons"));
  for (const QString& size : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
    icon.addFile(dir.filePath(size + QStringLiteral("/orvel.png")));
  return icon;
}

void InstallAppIdentity(QGuiApplication& app, const char* desktopName) {
  app.setWindowIcon(AppIcon());
  QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopName));
}

}  // namespace orvel
