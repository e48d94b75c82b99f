// Argument values shared by the picture subcommands of orvel-scene (render, turntable).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvel::tool {

struct PictureSize {
  int32_t width, height;
};
// "WxH" (or "WXH"), each side a whole number 1 to `maxSide`.
std::optional<PictureSize> ParsePictureSize(const std::string& text, int32_t maxSide);

// The view value of a view name as the "Вид" menu chooses it: perspective 0, top 2,
// front 3, bottom 4, left 5, back 6, right 7.
std::optional<int32_t> ViewOfName(const std::string& name);
inline constexpr const char kViewNames[] = "perspective, top, front, bottom, left, back or right";

// "RRGGBB" in hexadecimal (an optional leading '#') as the view's packed colour: red in
// the low byte, blue in the high one.
std::optional<int32_t> ParseBackground(const std::string& text);

}  // namespace orvel::tool
