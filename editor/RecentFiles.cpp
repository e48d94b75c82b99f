// The scenes opened or saved last.
#include "editor/RecentFiles.h"

#include <QFileInfo>
#include <QSettings>

#include "editor/EditorSettings.h"

namespace orvel {
namespace {

const char* const kKey = "RecentFiles";

}  // namespace

QStringList RecentFiles::Promoted(const QStringList& list, const QString& path) {
  // With eight stored entries and a new path, the loop takes seven and stops, so the oldest drops
  // out; a path already listed only moves up.
  QStringList out{path};
  for (const QString& p : list) {
    if (out.size() == kMax) break;
    if (p != path && !p.isEmpty()) out << p;
  }
  return out;
}

QStringList RecentFiles::Load() {
  QStringList list = EditorSettings().value(kKey).toStringList();
  list.removeAll(QString());
  if (list.size() > kMax) list = list.mid(0, kMax);
  return list;
}

void RecentFiles::Add(const QString& path) {
  if (path.isEmpty()) return;
  QSettings s = EditorSettings();
  // The path is made absolute before Promoted compares it, so a relative spelling matches its
  // stored absolute one.
  s.setValue(kKey, Promoted(Load(), QFileInfo(path).absoluteFilePath()));
}

}  // namespace orvel
