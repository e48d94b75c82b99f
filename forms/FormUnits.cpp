// Twips to pixels through the logical DPI of the primary screen; BGR colour values.
#include "forms/FormUnits.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "scene/PackedRgb.h"

namespace orvel {

// Converts between twips and pixels through one factor that is looked up anew at every call, and
// unpacks packed colours.
double TwipsPerPixel() {
  double dpi = 96.0;
  if (qGuiApp) {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      const double logical = screen->logicalDotsPerInchX();
      if (logical > 0) dpi = logical;
    }
  }
  return 1440.0 / dpi;
}

int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }

double PixelsToTwips(int pixels) { return pixels * TwipsPerPixel(); }

int PixelsToWholeTwips(int pixels) { return static_cast<int>(std::lround(PixelsToTwips(pixels))); }

// Each value is rounded by itself: at 15 twips a pixel, left 8 and width 8 both give 1, so the
// right edge lies at 2 although 16 twips round to 1.
QRect TwipRect(double left, double top, double width, double height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

QColor FromBgr(uint32_t bgr) { return QColor(RedOf(bgr), GreenOf(bgr), BlueOf(bgr)); }

}  // namespace orvel
