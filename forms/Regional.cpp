// The user's regional number format from the default locale.
#include "forms/Regional.h"

#include <QLocale>
#include <QString>

namespace orvel {

char UserDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  if (point.size() == 1 && point[0].unicode() < 0x80) return static_cast<char>(point[0].unicode());
  return '.';
}

}  // namespace orvel
