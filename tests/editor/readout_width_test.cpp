// The read-out room from character and pair advances against laying out every value.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <algorithm>

#include "editor/ReadoutWidth.h"
#include "scene/Numbers.h"

namespace orvel {
namespace {

// Every value laid out whole, as QFontMetrics measures a read-out's text.
int LaidOutWidest(const QFont& font, int max, int divisor) {
  const QFontMetrics fm(font);
  int widest = 0;
  for (char sep : {'.', ','})
    for (int v = 0; v <= max; ++v)
      widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString(
                                    ShortestText(static_cast<double>(v) / divisor, sep))));
  return widest;
}

TEST(ReadoutWidth, EqualsTheWidestValueLaidOutWhole) {
  struct Case {
    const char* family;
    double points;
    int max, divisor;
  };
  // The panel's face and size with the rotation bars' range first; then faces with other
  // widths and kerning, at sizes where rounding to whole pixels falls differently.
  const Case cases[] = {
      {"Arial", 8, 3000, 100},
      {"Arial", 8, 1200, 100},
      {"DejaVu Sans", 8, 3000, 100},
      {"Times New Roman", 11.5, 3000, 100},
      {"Comic Sans MS", 9.75, 1200, 10},
      {"DejaVu Serif", 27.75, 300, 7},
      {"Liberation Mono", 13, 3000, 100},
  };
  for (const Case& c : cases) {
    QFont font{QString::fromLatin1(c.family)};
    font.setPointSizeF(c.points);
    const int widest = LaidOutWidest(font, c.max, c.divisor);
    EXPECT_GT(widest, 0) << c.family;
    EXPECT_EQ(WidestReadout(font, c.max, c.divisor), widest) << c.family << " " << c.points;
  }
}

}  // namespace
}  // namespace orvel
