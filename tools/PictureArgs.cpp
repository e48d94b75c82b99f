// Parsing of the picture subcommands' argument values.
#include "tools/PictureArgs.h"

#include <iterator>

#include "render/PresetViews.h"
#include "scene/PackedRgb.h"
#include "tools/WholeNumber.h"

namespace orvel::tool {

// Turns argument text into a size, a view value or a packed colour, and lists the view names for
// messages. The parsers return nullopt for text they cannot read and leave the wording of the
// error to the caller. Names and values both come from the preset view table.
std::optional<PictureSize> ParsePictureSize(const std::string& text, int32_t maxSide) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseWholeNumber(std::string_view(text).substr(0, x), 1, maxSide);
  const auto h = ParseWholeNumber(std::string_view(text).substr(x + 1), 1, maxSide);
  if (!w || !h) return std::nullopt;
  return PictureSize{*w, *h};
}

std::optional<int32_t> ViewOfName(const std::string& name) {
  const PresetView* view = PresetViewNamed(name);
  if (!view) return std::nullopt;
  return view->value;
}

std::string ViewNames() {
  std::string names;
  const std::size_t n = std::size(kPresetViews);
  for (std::size_t i = 0; i < n; ++i) {
    // Three names a, b, c join as "a, b or c".
    if (i > 0) names += i + 1 == n ? " or " : ", ";
    names += kPresetViews[i].name;
  }
  return names;
}

std::optional<int32_t> ParseBackground(const std::string& text) {
  std::string_view s(text);
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  // Checked after the '#' is gone; exactly six digits keep rgb within 24 bits.
  if (s.size() != 6) return std::nullopt;
  int32_t rgb = 0;
  for (char c : s) {
    int v = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (v < 0) return std::nullopt;
    // "FF8000" builds 0xFF8000, which is then split into 255, 128 and 0.
    rgb = rgb * 16 + v;
  }
  // Written red first, so red is the high byte here.
  return PackRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace orvel::tool
