// Twips to pixels and BGR colour values for the screensaver's forms.
#include "saver/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace orvel::saver {

// Scales by the primary screen's horizontal logical DPI, or 96 without an application, screen or
// positive value. At 96 a pixel is 15 twips, so 100 twips round to 7 pixels.
double PixelsPerTwip() {
  double dpi = 96.0;
  if (qGuiApp) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
      const double d = s->logicalDotsPerInchX();
      if (d > 0) dpi = d;
    }
  }
  return dpi / 1440.0;
}

int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips * PixelsPerTwip())); }

double PixelsToTwips(int pixels) { return pixels / PixelsPerTwip(); }

QRect TwipsRect(double left, double top, double width, double height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

QColor FromBgr(uint32_t bgr) {
  // Red is the lowest byte: 0x0000FF is pure red, and the top byte is ignored.
  return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

}  // namespace orvel::saver
