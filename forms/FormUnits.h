// The forms' own measures: twips (1/1440 inch) to pixels with the primary screen's logical
// DPI (15 twips a pixel at 96 dpi), and colour values 0x00BBGGRR as colours.
#pragma once

#include <QColor>
#include <QRect>
#include <cstdint>

namespace orvel {

// Twips per pixel of the primary screen: 1440 / logical DPI (96 dpi without a screen).
double TwipsPerPixel();

// Twips to pixels, rounded to the nearest pixel.
int TwipsToPixels(double twips);
// Pixels to twips, exactly and rounded to a whole twip.
double PixelsToTwips(int pixels);
int PixelsToWholeTwips(int pixels);

// A rectangle given in twips (left, top, width, height) as pixels.
QRect TwipRect(double left, double top, double width, double height);

// A colour value 0x00BBGGRR (red in the low byte, blue in the high one) as a colour.
QColor FromBgr(uint32_t bgr);

}  // namespace orvel
