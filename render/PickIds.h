// The flat colours objects are drawn in for picking, and the object a colour names.
#pragma once

#include <cstdint>
#include <optional>

#include "scene/PackedRgb.h"

namespace orvel {

struct PickedObject {
  int32_t Kind = 0;  // ShapeKind
  int32_t Slot = 0;
  bool operator==(const PickedObject&) const = default;
};

// Packed RGB of an object's pick colour: red the kind, green the slot, blue full. The
// background (black) and every other colour name no object.
constexpr int32_t PickColourOf(int32_t kind, int32_t slot) {
  return PackRgb(kind & 0xFF, slot & 0xFF, 0xFF);
}

// The object a pick colour names; nothing for the background, a failed pick (-1) or a
// colour no object is drawn in.
std::optional<PickedObject> PickedFromColour(int32_t rgb);

}  // namespace orvel
