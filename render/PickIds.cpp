// The object a pick colour names.
#include "render/PickIds.h"

#include "scene/PackedRgb.h"
#include "scene/Scene.h"

namespace orvel {

std::optional<PickedObject> PickedFromColour(int32_t rgb) {
  // The shift keeps every bit above green, so blue must be exactly 255 and a value past 24 bits,
  // such as 0x1FF0000, fails too.
  if (rgb < 0 || (rgb >> 16) != 0xFF) return std::nullopt;
  const int32_t kind = RedOf(rgb), slot = GreenOf(rgb);
  if (kind < kSphere || kind > kTorus || slot >= kDrawnSlots) return std::nullopt;
  return PickedObject{kind, slot};
}

}  // namespace orvel
