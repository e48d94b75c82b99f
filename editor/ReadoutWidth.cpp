// Read-out widths from the advances of characters and pairs, in the text engine's 1/64 pixel.
#include "editor/ReadoutWidth.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "scene/Numbers.h"

namespace orvel {

namespace {

// Advances of texts of one or two characters, each laid out once.
class Advances {
 public:
  explicit Advances(const QFont& font) : metrics_(font) {}

  // What the text engine adds up for `text`: each character's advance, corrected at every
  // pair by what the pair's own layout gives beyond its two characters alone.
  long long Of(const std::string& text) {
    long long sum = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      sum += One(text[i]);
      if (i + 1 < text.size()) sum += Pair(text[i], text[i + 1]) - One(text[i]) - One(text[i + 1]);
    }
    return sum;
  }

 private:
  long long Measure(const std::string& text) {
    // Advances are whole 64ths of a pixel, so the scaled value is an integer.
    return std::llround(metrics_.horizontalAdvance(QString::fromLatin1(text)) * 64);
  }
  long long One(char c) {
    auto it = ones_.find(c);
    if (it == ones_.end()) it = ones_.emplace(c, Measure(std::string(1, c))).first;
    return it->second;
  }
  long long Pair(char a, char b) {
    auto it = pairs_.find({a, b});
    if (it == pairs_.end()) it = pairs_.emplace(std::make_pair(a, b), Measure({a, b})).first;
    return it->second;
  }

  QFontMetricsF metrics_;
  std::map<char, long long> ones_;
  std::map<std::pair<char, char>, long long> pairs_;
};

}  // namespace

int WidestReadout(const QFont& font, int max, int divisor) {
  Advances advances(font);
  long long widest = 0;
  for (char sep : {'.', ','})
    for (int v = 0; v <= max; ++v)
      widest = std::max(widest, advances.Of(ShortestText(static_cast<double>(v) / divisor, sep)));
  // Rounded to whole pixels as QFontMetrics rounds a text's advance.
  return int((widest + 32) >> 6);
}

}  // namespace orvel
