// Twips (1/1440 inch) to pixels with the screen's logical DPI, for the screensaver's forms.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

namespace orvel::saver {

// Pixels per twip from the primary screen's logical DPI (1/15 at 96 dpi).
double PixelsPerTwip();

// Rounds to the nearest pixel.
int TwipsToPixels(double twips);
double PixelsToTwips(int pixels);
QRect TwipsRect(double left, double top, double width, double height);

// A colour value 0x00BBGGRR (red in the low byte, blue in the high one) as a colour.
QColor FromBgr(uint32_t bgr);

}  // namespace orvel::saver
