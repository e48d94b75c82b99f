// Conversion of the forms' twip measures (1/1440 inch) to pixels of the screen.
#pragma once

#include <QRect>

namespace orvel {

// Twips per pixel of the primary screen: 1440 / logical DPI (15 at 96 dpi).
double TwipsPerPixel();

// Twips to pixels, rounded to the nearest pixel.
int TwipsToPixels(double twips);
// Pixels to twips.
int PixelsToTwips(int pixels);

// A rectangle given in twips (left, top, width, height) as pixels.
QRect TwipRect(double left, double top, double width, double height);

}  // namespace orvel
