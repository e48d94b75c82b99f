// Parsing of the picture subcommands' argument values.
#include "tools/PictureArgs.h"

#include <map>

#include "scene/PackedRgb.h"
#include "tools/WholeNumber.h"

namespace orvel::tool {

std::optional<PictureSize> ParsePictureSize(const std::string& text, int32_t maxSide) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos) return std::nullopt;
  const auto w = ParseWholeNumber(std::string_view(text).substr(0, x), 1, maxSide);
  const auto h = ParseWholeNumber(std::string_view(text).substr(x + 1), 1, maxSide);
  if (!w || !h) return std::nullopt;
  return PictureSize{*w, *h};
}

std::optional<int32_t> ViewOfName(const std::string& name) {
  static const std::map<std::string, int32_t> kViews = {
      {"perspective", 0}, {"top", 2},  {"front", 3}, {"bottom", 4},
      {"left", 5},        {"back", 6}, {"right", 7}};
  const auto it = kViews.find(name);
  if (it == kViews.end()) return std::nullopt;
  return it->second;
}

std::optional<int32_t> ParseBackground(const std::string& text) {
  std::string_view s(text);
  if (!s.empty() && s[0] == '#') s.remove_prefix(1);
  if (s.size() != 6) return std::nullopt;
  int32_t rgb = 0;
  for (char c : s) {
    int v = c >= '0' && c <= '9'   ? c - '0'
            : c >= 'a' && c <= 'f' ? c - 'a' + 10
            : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                   : -1;
    if (v < 0) return std::nullopt;
    rgb = rgb * 16 + v;
  }
  // Written red first, so red is the high byte here.
  return PackRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

}  // namespace orvel::tool
