// CommonDialog's dialogs, asked of the platform.
#include "editor/CommonDialog.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>

#include "editor/Platform.h"

namespace orvel {

// Translates "description|pattern" filter strings, in which filter i takes parts 2i and 2i+1, and
// runs the platform's dialogs on the object's public fields. An answer is copied back into those
// fields only when there is one, so a cancel leaves the previous name or colour in place. A save
// goes further: it settles which filter applies, then completes the name from that filter's
// extensions.
QString CommonDialog::QtNameFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "*.*" stands for every file, names without a dot included; Qt would take the dot
    // literally.
    for (QString& p : patterns) {
      p = p.trimmed();
      if (p == QLatin1String("*.*")) p = QStringLiteral("*");
    }
    filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

QStringList CommonDialog::Suffixes(const QString& filter, int index) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  if (index < 0 || 2 * index + 1 >= parts.size()) return {};
  QStringList out;
  for (QString p : parts[2 * index + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    p = p.trimmed();
    if (p == QLatin1String("*/")) {
      out << QStringLiteral("/");
      continue;
    }
    if (!p.startsWith(QStringLiteral("*."))) continue;
    const QString suffix = p.mid(2);
    // Wildcards such as the "*" left from "*.*" are dropped, since no file name could be completed
    // with them.
    if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
      continue;
    out << suffix;
  }
  return out;
}

int CommonDialog::FilterOfName(const QString& filter, const QString& name) {
  // The division drops a trailing description that has no pattern: three parts make one filter.
  const int count = int(filter.split(QLatin1Char('|')).size() / 2);
  for (int i = 0; i < count; ++i)
    for (const QString& s : Suffixes(filter, i))
      if (s != QLatin1String("/") && name.endsWith(QLatin1Char('.') + s, Qt::CaseInsensitive))
        return i;
  return -1;
}

QString CommonDialog::WithChosenSuffix(const QString& name, const QString& filter, int index) {
  if (name.isEmpty() || name.endsWith(QLatin1Char('/')) || FilterOfName(filter, name) >= 0)
    return name;
  const QString suffix = Suffixes(filter, index).value(0);
  // Only the last path component is searched for a dot: "/a.b/scene" still gets an extension,
  // while "scene.v2" stays as typed.
  if (suffix.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.'))) return name;
  return suffix == QLatin1String("/") ? name + suffix : name + QLatin1Char('.') + suffix;
}

QString CommonDialog::WithDefaultSuffix(const QString& name, const QString& filter) {
  return WithChosenSuffix(name, filter, 0);
}

CommonDialog::CommonDialog(QWidget* owner, Platform& platform)
    : owner_(owner), platform_(platform) {}

bool CommonDialog::ShowOpen() {
  const auto name = platform_.ChooseOpenFile({owner_, DialogTitle, Filter, FileName, Options});
  if (!name) return false;
  FileName = *name;
  return true;
}

bool CommonDialog::ShowSave() {
  // Stays -1 unless the platform reports a filter through the pointer in the request.
  int chosen = -1;
  FileRequest request{owner_, DialogTitle, Filter, FileName, Options};
  request.chosenFilter = &chosen;
  const auto name = platform_.ChooseSaveFile(request);
  if (!name) return false;
  // A dialog that cannot tell the chosen filter: the one the name names, else the first.
  if (chosen < 0) chosen = std::max(0, FilterOfName(Filter, *name));
  FilterIndex = chosen;
  FileName = WithChosenSuffix(*name, Filter, chosen);
  return true;
}

bool CommonDialog::ShowColor() {
  const auto colour = platform_.ChooseColor(owner_, Color);
  if (!colour) return false;
  Color = *colour;
  return true;
}

}  // namespace orvel
