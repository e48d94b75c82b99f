// The view's preset views, one row each: the value CurrentView and the renderer's ViewS
// take, the name the command line gives it, and where the eye looks from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace orvel {

enum PresetViewValue : int32_t {
  kViewPerspective = 0,
  kViewTop = 2,
  kViewFront = 3,
  kViewBottom = 4,
  kViewLeft = 5,
  kViewBack = 6,
  kViewRight = 7,
};

struct PresetView {
  int32_t value;
  std::string_view name;
  // Direction from the origin to the eye, and the up direction (none for perspective).
  std::array<double, 3> toEye, up;
};

inline constexpr PresetView kPresetViews[] = {
    {kViewPerspective, "perspective", {}, {}},   {kViewTop, "top", {0, 1, 0}, {0, 0, -1}},
    {kViewFront, "front", {0, 0, 1}, {0, 1, 0}}, {kViewBottom, "bottom", {0, -1, 0}, {0, 0, 1}},
    {kViewLeft, "left", {-1, 0, 0}, {0, 1, 0}},  {kViewBack, "back", {0, 0, -1}, {0, 1, 0}},
    {kViewRight, "right", {1, 0, 0}, {0, 1, 0}},
};

// The row of a view value, none for a value that is no preset view.
inline const PresetView* PresetViewOf(int32_t value) {
  for (const PresetView& v : kPresetViews)
    if (v.value == value) return &v;
  return nullptr;
}

// The row of a view name, none for an unknown name.
inline const PresetView* PresetViewNamed(std::string_view name) {
  for (const PresetView& v : kPresetViews)
    if (v.name == name) return &v;
  return nullptr;
}

}  // namespace orvel
