// The scene record: a signature and nine shape tables of 51 parallel slots each.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orvel {

inline constexpr int kSlots = 51;       // slots 0..50 of every table
inline constexpr int kDrawnSlots = 11;  // the renderer and the add search stop at slot 10
inline constexpr int kOverflowSlot = 11;

template <class T>
using Slots = std::array<T, kSlots>;

// ShapeKind values naming a table.
enum ShapeKind : int32_t {
  kNoKind = 0,
  kSphere = 1,
  kCone = 2,
  kCube = 3,
  kBox = 4,
  kCylinder = 5,
  kIcosahedron = 6,
  kTetrahedron = 7,
  kText = 8,
  kTorus = 9,
};

// Each table lists its fields in stored order through Visit(table, f), which calls
// f(name, slots) once per field. The file codec, the JSON tool, Delete and New all
// walk the fields this way, so the order lives in one place.

struct SphereSlots {
  Slots<float> X{}, Y{}, Z{}, ScaleX{}, ScaleY{}, ScaleZ{}, Radius{}, Red{}, Green{}, Blue{},
      AxisX{}, AxisY{}, AxisZ{}, Angle{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &SphereSlots::Radius;
  bool operator==(const SphereSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("Radius", t.Radius);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct ConeSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, BaseRadius{}, Height{}, Red{}, Green{},
      AxisX{}, AxisY{}, AxisZ{}, Angle{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &ConeSlots::BaseRadius;
  bool operator==(const ConeSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("BaseRadius", t.BaseRadius); f("Height", t.Height);
    f("Red", t.Red); f("Green", t.Green);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct BoxSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, AxisX{}, AxisY{}, AxisZ{}, Angle{},
      Width{}, Height{}, Depth{}, Red{}, Green{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &BoxSlots::Width;
  bool operator==(const BoxSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Width", t.Width); f("Height", t.Height); f("Depth", t.Depth);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct CubeSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, Size{}, AxisX{}, AxisY{}, AxisZ{},
      Angle{}, Red{}, Green{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &CubeSlots::Size;
  bool operator==(const CubeSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("Size", t.Size);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct TorusSlots {
  Slots<float> X{}, Y{}, Z{}, ScaleX{}, ScaleY{}, ScaleZ{}, InnerRadius{}, OuterRadius{}, Sides{},
      Red{}, Green{}, Blue{};
  Slots<int32_t> Rings{};
  Slots<float> AxisX{}, AxisY{}, AxisZ{}, Angle{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &TorusSlots::Rings;
  bool operator==(const TorusSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("InnerRadius", t.InnerRadius); f("OuterRadius", t.OuterRadius); f("Sides", t.Sides);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Rings", t.Rings);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Wire", t.Wire);
    // clang-format on
  }
};

// Texts are held as UTF-8 in memory; the scene file stores them as Windows-1251.
struct TextSlots {
  Slots<float> X{}, Y{}, Z{}, ScaleX{}, ScaleY{};
  Slots<std::string> Text{};
  Slots<float> ScaleZ{}, Height{};
  Slots<int32_t> TextColor{};
  Slots<float> AxisX{}, AxisY{}, AxisZ{}, Angle{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &TextSlots::Height;
  bool operator==(const TextSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY);
    f("Text", t.Text);
    f("ScaleZ", t.ScaleZ); f("Height", t.Height);
    f("TextColor", t.TextColor);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct CylinderSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, AxisX{}, AxisY{}, AxisZ{}, Angle{},
      BaseRadius{}, TopRadius{}, Height{}, Red{}, Green{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &CylinderSlots::BaseRadius;
  bool operator==(const CylinderSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("BaseRadius", t.BaseRadius); f("TopRadius", t.TopRadius); f("Height", t.Height);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

// Icosahedron and tetrahedron share one layout apart from where Size sits.
struct IcosahedronSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, AxisX{}, AxisY{}, AxisZ{}, Angle{},
      Size{}, Red{}, Green{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &IcosahedronSlots::Size;
  bool operator==(const IcosahedronSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Size", t.Size);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

struct TetrahedronSlots {
  Slots<float> ScaleX{}, ScaleY{}, ScaleZ{}, X{}, Y{}, Z{}, Size{}, AxisX{}, AxisY{}, AxisZ{},
      Angle{}, Red{}, Green{}, Blue{};
  Slots<int16_t> Wire{};
  static constexpr auto Marker = &TetrahedronSlots::Size;
  bool operator==(const TetrahedronSlots&) const = default;
  template <class Self, class F>
  static void Visit(Self& t, F&& f) {
    // clang-format off
    f("ScaleX", t.ScaleX); f("ScaleY", t.ScaleY); f("ScaleZ", t.ScaleZ);
    f("X", t.X); f("Y", t.Y); f("Z", t.Z);
    f("Size", t.Size);
    f("AxisX", t.AxisX); f("AxisY", t.AxisY); f("AxisZ", t.AxisZ); f("Angle", t.Angle);
    f("Red", t.Red); f("Green", t.Green); f("Blue", t.Blue);
    f("Wire", t.Wire);
    // clang-format on
  }
};

// The whole record. Signature is three raw ANSI bytes.
struct SceneRecord {
  std::array<char, 3> Signature{};
  SphereSlots SphereTable;
  ConeSlots ConeTable;
  BoxSlots BoxTable;
  CubeSlots CubeTable;
  TorusSlots TorusTable;
  TextSlots TextTable;
  CylinderSlots CylinderTable;
  IcosahedronSlots IcosahedronTable;
  TetrahedronSlots TetrahedronTable;

  // Calls f(name, table) for the nine tables in file order.
  template <class Self, class F>
  static void VisitTables(Self& s, F&& f) {
    f("SphereTable", s.SphereTable);
    f("ConeTable", s.ConeTable);
    f("BoxTable", s.BoxTable);
    f("CubeTable", s.CubeTable);
    f("TorusTable", s.TorusTable);
    f("TextTable", s.TextTable);
    f("CylinderTable", s.CylinderTable);
    f("IcosahedronTable", s.IcosahedronTable);
    f("TetrahedronTable", s.TetrahedronTable);
  }

  bool operator==(const SceneRecord&) const = default;
};

// Slot rule: a slot is in use when its table's marker is not exactly 0.
template <class Table>
bool InUse(const Table& t, int slot) {
  return (t.*Table::Marker)[slot] != 0;
}

// Calls f(table) with the table of a ShapeKind; returns false for kinds outside 1..9.
template <class Self, class F>
bool WithTable(Self& s, int32_t kind, F&& f) {
  switch (kind) {
    case kSphere: f(s.SphereTable); return true;
    case kCone: f(s.ConeTable); return true;
    case kCube: f(s.CubeTable); return true;
    case kBox: f(s.BoxTable); return true;
    case kCylinder: f(s.CylinderTable); return true;
    case kIcosahedron: f(s.IcosahedronTable); return true;
    case kTetrahedron: f(s.TetrahedronTable); return true;
    case kText: f(s.TextTable); return true;
    case kTorus: f(s.TorusTable); return true;
    default: return false;
  }
}

}  // namespace orvel
