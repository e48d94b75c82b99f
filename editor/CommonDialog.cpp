// CommonDialog's dialogs, asked of the platform.
#include "editor/CommonDialog.h"

#include <QFileInfo>
#include <QStringList>

#include "editor/Platform.h"

namespace orvel {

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

QString CommonDialog::DefaultSuffix(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  if (parts.size() < 2) return {};
  const QString first = parts[1].split(QLatin1Char(';')).first().trimmed();
  if (!first.startsWith(QStringLiteral("*."))) return {};
  const QString suffix = first.mid(2);
  if (suffix.isEmpty() || suffix.contains(QLatin1Char('*')) || suffix.contains(QLatin1Char('?')))
    return {};
  return suffix;
}

QString CommonDialog::WithDefaultSuffix(const QString& name, const QString& filter) {
  const QString suffix = DefaultSuffix(filter);
  if (suffix.isEmpty() || name.isEmpty() || QFileInfo(name).fileName().contains(QLatin1Char('.')))
    return name;
  return name + QLatin1Char('.') + suffix;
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
  const auto name = platform_.ChooseSaveFile({owner_, DialogTitle, Filter, FileName, Options});
  if (!name) return false;
  FileName = WithDefaultSuffix(*name, Filter);
  return true;
}

bool CommonDialog::ShowColor() {
  const auto colour = platform_.ChooseColor(owner_, Color);
  if (!colour) return false;
  Color = *colour;
  return true;
}

}  // namespace orvel
