// The room a bar's read-out needs: the width of the widest value it can show.
#pragma once

#include <QFont>

namespace orvel {

// The width in pixels, as QFontMetrics::horizontalAdvance gives it, of the widest read-out
// Value / divisor for Value 0..max in either decimal separator. The texts are made of a few
// characters, so their widths are added up from the advances of single characters and of
// neighbouring pairs (the pair holds the kerning), measured once each, instead of laying out
// thousands of texts at start-up.
int WidestReadout(const QFont& font, int max, int divisor);

}  // namespace orvel
