// Twips to pixels through the logical DPI of the primary screen.
#include "editor/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace orvel {

// Converts lengths between twips and pixels by one ratio, read afresh from the primary screen at
// each call; 96 dpi applies when there is no screen or its DPI is not positive.
double TwipsPerPixel() {
  double dpi = 96.0;
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const double logical = screen->logicalDotsPerInchX();
    if (logical > 0) dpi = logical;
  }
  return 1440.0 / dpi;
}

// At 96 dpi 7 twips give 0 pixels and 8 give 1.
int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }

int PixelsToTwips(int pixels) { return static_cast<int>(std::lround(pixels * TwipsPerPixel())); }

QRect TwipRect(double left, double top, double width, double height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace orvel
