// Argument values shared by the picture subcommands of orvel-scene (render, turntable).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::tool {

struct PictureSize {
  int32_t width, height;
};
// The pictures' size unless --size says otherwise, and the view a larger picture is scaled
// from: its lines and the grid are drawn wider by the picture's scale to it.
inline constexpr PictureSize kDefaultPictureSize{640, 480};
// "WxH" (or "WXH"), each side a whole number 1 to `maxSide`.
std::optional<PictureSize> ParsePictureSize(const std::string& text, int32_t maxSide);

// The view value of a preset view's name (render/PresetViews.h), as the "Вид" menu
// chooses it.
std::optional<int32_t> ViewOfName(const std::string& name);
// The preset views' names: "perspective, top, ... or right".
std::string ViewNames();

// "RRGGBB" in hexadecimal (an optional leading '#') as the view's packed colour: red in
// the low byte, blue in the high one.
std::optional<int32_t> ParseBackground(const std::string& text);

}  // namespace orvel::tool
