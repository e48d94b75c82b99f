// Add, Delete and New over the scene record.
#include "scene/SceneOps.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace orvel::ops {
namespace {

template <class Table>
void StoreDefaultColour(Table& t, int i) {
  t.Red[i] = 1.0f;
  t.Green[i] = 0.3f;
  t.Blue[i] = 0.3f;
}

template <class Table>
void StorePlace(Table& t, int i, float x, float y, float z) {
  t.X[i] = x;
  t.Y[i] = y;
  t.Z[i] = z;
}

// Adds of the kinds whose one size field is Size (cube, icosahedron, tetrahedron).
template <class Table>
int AddSized(Table& t, float X, float Y, float z, float w) {
  // With slots 0 to 10 in use FreeSlot gives 11 each time, so a further add overwrites the object
  // there.
  const int i = FreeSlot(t);
  t.Size[i] = w;
  StorePlace(t, i, X, Y, z);
  StoreDefaultColour(t, i);
  t.Wire[i] = 0;
  return i;
}

// Removes slot `from` by moving each field array down one place. The last slot keeps its old
// values after the move, so its marker is zeroed to make it free.
template <class Table>
void CloseUp(Table& t, int from) {
  Table::Visit(t, [from](std::string_view, auto& slots) {
    // Must run upwards: downwards, the last slot's value would spread over the whole range.
    // Stopping at kSlots - 1 keeps i + 1 inside the array.
    for (int i = from; i < kSlots - 1; ++i) slots[i] = slots[i + 1];
  });
  (t.*Table::Marker)[kSlots - 1] = 0;
}

}  // namespace

int DrawСферы(SceneRecord& s, float X, float Y, int32_t z, int32_t r) {
  auto& t = s.SphereTable;
  const int i = FreeSlot(t);
  t.Radius[i] = static_cast<float>(r);
  StorePlace(t, i, X, Y, static_cast<float>(z));
  StoreDefaultColour(t, i);
  t.Wire[i] = 0;
  return i;
}

// r2 is the height here, while in DrawЦилиндры it is the top radius.
int DrawКонусы(SceneRecord& s, float X, float Y, float z, float R1, float r2) {
  auto& t = s.ConeTable;
  const int i = FreeSlot(t);
  t.BaseRadius[i] = R1;
  t.Height[i] = r2;
  StorePlace(t, i, X, Y, z);
  StoreDefaultColour(t, i);
  t.Wire[i] = 0;
  return i;
}

int DrawКубы(SceneRecord& s, float X, float Y, float z, float w) {
  return AddSized(s.CubeTable, X, Y, z, w);
}

int DrawКоробки(SceneRecord& s, float X, float Y, float z, float w, float h, float D) {
  auto& t = s.BoxTable;
  const int i = FreeSlot(t);
  t.Width[i] = w;
  t.Height[i] = h;
  t.Depth[i] = D;
  StorePlace(t, i, X, Y, z);
  StoreDefaultColour(t, i);
  t.Wire[i] = 0;
  return i;
}

int DrawЦилиндры(SceneRecord& s, float X, float Y, float z, float R1, float r2, float h) {
  auto& t = s.CylinderTable;
  const int i = FreeSlot(t);
  t.BaseRadius[i] = R1;
  t.TopRadius[i] = r2;
  t.Height[i] = h;
  StorePlace(t, i, X, Y, z);
  StoreDefaultColour(t, i);
  t.Wire[i] = 0;
  return i;
}

int DrawIcosahedrons(SceneRecord& s, float X, float Y, float z, float w) {
  return AddSized(s.IcosahedronTable, X, Y, z, w);
}

int DrawTetrahedrons(SceneRecord& s, float X, float Y, float z, float w) {
  return AddSized(s.TetrahedronTable, X, Y, z, w);
}

// Stores only the colour: the slot becomes in use when the panel writes a Height.
int DrawТекст(SceneRecord& s) {
  auto& t = s.TextTable;
  // Until a Height is written the slot still counts as free, so a second add returns the same
  // slot.
  const int i = FreeSlot(t);
  t.TextColor[i] = 3;
  return i;
}

// Leaves Wire as the slot held it.
int DrawTorus(SceneRecord& s) {
  auto& t = s.TorusTable;
  const int i = FreeSlot(t);
  t.InnerRadius[i] = 1.0f;
  t.OuterRadius[i] = 2.0f;
  t.Sides[i] = 4.0f;
  t.Rings[i] = 4;
  StorePlace(t, i, 0.0f, 0.0f, 0.0f);
  StoreDefaultColour(t, i);
  return i;
}

bool DeleteObject(SceneRecord& s, int32_t& currentKind, int32_t currentSlot) {
  // The slot indexes the field arrays directly below, so an out-of-range one must be turned away
  // before anything is written.
  if (currentSlot < 0 || currentSlot >= kSlots) return false;
  const bool known = WithTable(s, currentKind, [currentSlot](auto& t) {
    using Table = std::remove_reference_t<decltype(t)>;
    (t.*Table::Marker)[currentSlot] = 0;
    // A torus has Sides cleared besides its marker. The constexpr test keeps this line out of the
    // code for other tables, which need no Sides field.
    if constexpr (std::is_same_v<Table, TorusSlots>) t.Sides[currentSlot] = 0.0f;
    // With objects in slots 0 to 4, deleting 2 moves 3 to 2 and 4 to 3, and slot 4 takes over the
    // free slot 5. Deleting 4 moves nothing, as clearing the marker is enough. The bound is tested
    // first so that InUse never looks past the last slot.
    if (currentSlot + 1 < kSlots && InUse(t, currentSlot + 1)) CloseUp(t, currentSlot);
  });
  if (!known) return false;
  // The kind alone marks the selection as gone; currentSlot is passed by value and stays as the
  // caller had it.
  currentKind = kNoKind;
  return true;
}

void NewScene(SceneRecord& s, int16_t& sceneFileOpen, int32_t& currentKind) {
  sceneFileOpen = 0;
  SceneRecord::VisitTables(s, [](std::string_view, auto& table) {
    using Table = std::remove_reference_t<decltype(table)>;
    Table::Visit(table, [](std::string_view name, auto& slots) {
      // Fields are kept by the name Visit passes, so a new or renamed colour field is cleared
      // unless listed here. The kept Wire shows up again in DrawTorus, which does not set it.
      if (name == "Red" || name == "Green" || name == "Blue" || name == "TextColor" ||
          name == "Wire")
        return;
      for (auto& v : slots) v = {};
    });
  });
  currentKind = kNoKind;
}

}  // namespace orvel::ops
