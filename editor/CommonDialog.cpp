// Default dialogs of CommonDialog: the platform's file and colour dialogs.
#include "editor/CommonDialog.h"

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QStringList>

namespace orvel {

QString CommonDialog::QtNameFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')');
  }
  return filters.join(QStringLiteral(";;"));
}

CommonDialog::CommonDialog(QWidget* owner) : owner_(owner) {
  showOpen = [](CommonDialog& d) {
    const QString name = QFileDialog::getOpenFileName(d.owner_, QString(), d.FileName,
                                                      QtNameFilter(d.Filter));
    if (name.isEmpty()) return false;
    d.FileName = name;
    return true;
  };
  showSave = [](CommonDialog& d) {
    const QString name = QFileDialog::getSaveFileName(d.owner_, QString(), d.FileName,
                                                      QtNameFilter(d.Filter));
    if (name.isEmpty()) return false;
    d.FileName = name;
    return true;
  };
  showColor = [](CommonDialog& d) {
    const QColor start(d.Color & 0xFF, (d.Color >> 8) & 0xFF, (d.Color >> 16) & 0xFF);
    const QColor c = QColorDialog::getColor(start, d.owner_);
    if (!c.isValid()) return false;
    d.Color = c.red() + 256 * c.green() + 65536 * c.blue();
    return true;
  };
}

}  // namespace orvel
