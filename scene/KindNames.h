// What the editor's type list calls each kind of object, in the list's order; exported
// meshes are named the same way ("Сфера 0").
#pragma once

#include <cstdint>
#include <string>

#include "scene/Scene.h"

namespace orvel {

// The kinds of the type list's items, in item order, and the items' texts (UTF-8). The
// box has no item: no command creates boxes.
inline constexpr int32_t kListKinds[8] = {kSphere,      kCone,        kCube, kCylinder,
                                          kIcosahedron, kTetrahedron, kText, kTorus};
inline constexpr const char* kListKindNames[8] = {"Сфера",        "Конус",     "куб",   "цилиндр",
                                                  "многогранник", "тетрохорд", "Текст", "Кольцо"};

// A kind's name: its list text, "Коробка" for the box, empty for no kind.
inline std::string KindName(int32_t kind) {
  if (kind == kBox) return "Коробка";
  for (int i = 0; i < 8; ++i)
    if (kListKinds[i] == kind) return kListKindNames[i];
  return {};
}

}  // namespace orvel
