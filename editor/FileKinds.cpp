// Russian names of the kinds of file in the file dialogs.
#include "editor/FileKinds.h"

#include <QFileInfo>
#include <QStringList>

#include "exchange/FormatRules.h"

namespace orvel {

// Names a file's kind from its last suffix in lower case, without opening it; folders are tested
// first, so a folder called "a.png" is still "папка".
QString FileKindName(const QFileInfo& info) {
  if (info.isDir()) return QStringLiteral("папка");
  const QString suffix = info.suffix().toLower();
  if (suffix == QLatin1String("3dx")) return QStringLiteral("сцена");
  static const QStringList pictures{"bmp", "png", "jpg", "jpeg", "gif", "webp"};
  if (pictures.contains(suffix)) return QStringLiteral("рисунок");
  // MeshFormatOf is given a file name, so the bare suffix gets a made-up stem: "stl" becomes
  // "x.stl".
  if (exchange::MeshFormatOf(("x." + suffix).toStdString())) return QStringLiteral("модель");
  return QStringLiteral("файл");
}

QString RussianFileKinds::type(const QFileInfo& info) const { return FileKindName(info); }

}  // namespace orvel
