// The product's logo: a shaded bar with the initials.
#include "editor/ProductLogo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>

#include "forms/FormUnits.h"

namespace orvel {

// Paints a new pixmap on every call, background first and text last, so a QGuiApplication must
// already exist.
QPixmap ProductLogo() {
  QPixmap pm(104, 48);
  pm.fill(Qt::white);
  QPainter painter(&pm);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 0, 104, 48);
  // Red is the low byte: 0x00E37575 gives red 117, green 117, blue 227.
  g.setColorAt(0, FromBgr(0x00E37575));
  g.setColorAt(1, FromBgr(0x00D5612F));
  painter.setBrush(g);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(4, 6, 96, 36), 8, 8);
  QFont font(QStringLiteral("Times New Roman"));
  font.setPixelSize(24);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  // The same rectangle as the bar's, which keeps the text centred on it.
  painter.drawText(QRectF(4, 6, 96, 36), Qt::AlignCenter, QStringLiteral("3D"));
  return pm;
}

}  // namespace orvel
