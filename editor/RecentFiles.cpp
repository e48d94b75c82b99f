// The scenes opened or saved last.
#include "editor/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

namespace orvel {
namespace {

// Adding a file reads the stored list, reorders it in memory and writes it back whole; both
// reading and reordering drop blanks and cap the length.
const char* const kKey = "RecentFiles";

QSettings Store() {
  return QSettings(QSettings::UserScope, QStringLiteral("orvel"), QStringLiteral("orvel"));
}

}  // namespace

QStringList RecentFiles::Promoted(const QStringList& list, const QString& path) {
  QStringList out{path};
  for (const QString& p : list) {
    if (out.size() == kMax) break;
    if (p != path && !p.isEmpty()) out << p;
  }
  return out;
}

QStringList RecentFiles::Load() {
  QStringList list = Store().value(kKey).toStringList();
  // Blanks go before the cut, so they take no places from real files.
  list.removeAll(QString());
  if (list.size() > kMax) list = list.mid(0, kMax);
  return list;
}

void RecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return;
  QSettings s = Store();
  // Entries are compared as text, so relative spellings of one file must become absolute first.
  s.setValue(kKey, Promoted(Load(), QFileInfo(path).absoluteFilePath()));
}

}  // namespace orvel
