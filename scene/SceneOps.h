// Adding, deleting and clearing objects in a scene record.
#pragma once

#include <cstdint>

#include "scene/Scene.h"

namespace orvel::ops {

// Free-slot search of every add: the first free slot of 0..10, else slot 11.
template <class Table>
int FreeSlot(const Table& t) {
  for (int i = 0; i < kDrawnSlots; ++i)
    if (!InUse(t, i)) return i;
  return kOverflowSlot;
}

// The add operations; each returns the slot it filled, which the caller makes CurrentSlot.
int DrawСферы(SceneRecord& s, float X, float Y, int32_t z, int32_t r);
int DrawКонусы(SceneRecord& s, float X, float Y, float z, float R1, float r2);
int DrawКубы(SceneRecord& s, float X, float Y, float z, float w);
int DrawКоробки(SceneRecord& s, float X, float Y, float z, float w, float h, float D);
int DrawЦилиндры(SceneRecord& s, float X, float Y, float z, float R1, float r2, float h);
int DrawIcosahedrons(SceneRecord& s, float X, float Y, float z, float w);
int DrawTetrahedrons(SceneRecord& s, float X, float Y, float z, float w);
int DrawТекст(SceneRecord& s);
int DrawTorus(SceneRecord& s);

// Delete of the selected object: frees it and closes the gap above it, then clears the
// selection. Returns false when nothing was selected. Either way the caller then clears
// the selection of both object lists.
bool DeleteObject(SceneRecord& s, int32_t& currentKind, int32_t currentSlot);

// New: clears geometry and texts of every slot, keeping colours, TextColor and Wire;
// clears SceneFileOpen and the selection.
void NewScene(SceneRecord& s, int16_t& sceneFileOpen, int32_t& currentKind);

}  // namespace orvel::ops
