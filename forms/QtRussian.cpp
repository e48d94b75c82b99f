// Loads Qt's Russian translation from Qt's own translations folder.
#include "forms/QtRussian.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace orvel {

// Loads Qt's Russian texts into an application, with a named child object of app as the record of
// an earlier load.
bool InstallQtRussian(QCoreApplication& app) {
  static const char* const kName = "orvelQtRussian";
  if (app.findChild<QTranslator*>(QLatin1String(kName))) return true;
  auto* translator = new QTranslator(&app);
  translator->setObjectName(QLatin1String(kName));
  if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    // Deleting it also removes it from app's children, so a later call tries the load again.
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace orvel
