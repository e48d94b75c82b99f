// The property panel's binding of controls to the fields of each kind, with the value
// mappings of both directions, and the design values of the main window's bars. The
// renderer's store, the main window's show, its controls and the command-line tool all
// read these tables.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "render/MainPanel.h"
#include "scene/Numbers.h"
#include "scene/Scene.h"

namespace orvel {

// How a control's value and a field convert.
enum class Mapping {
  Position,    // field = Value / 10 - 15
  Hundredths,  // field = Value / 100
  Count,       // field = Value (a Long)
  AngleText,   // txtAngel: field = the text read as a number
  String,      // txt3dtext: field = text
};

// One row of a kind's column: the control (a bar, or the text box the mapping names) and
// the field of the slot it shows and stores. Exactly the pointer of the mapping's type is
// set.
template <class Table>
struct Binding {
  Mapping mapping;
  PanelBar bar = PanelBar::VScroll1;          // bar mappings only
  Slots<float> Table::*single = nullptr;      // Position, Hundredths, AngleText
  Slots<int32_t> Table::*whole = nullptr;     // Count
  Slots<std::string> Table::*text = nullptr;  // String
};

namespace panel_detail {

template <class T>
constexpr Binding<T> Bar(PanelBar bar, Mapping m, Slots<float> T::*field) {
  return {m, bar, field, nullptr, nullptr};
}

// The rows every kind has around its size rows: position first, then scale, axis, angle.
template <class T, std::size_t N, class... Extra>
constexpr auto Column(const std::array<Binding<T>, N>& sizes, Extra... extra) {
  using M = Mapping;
  std::array<Binding<T>, 10 + N + sizeof...(Extra)> rows{};
  std::size_t i = 0;
  for (const Binding<T>& b :
       {Bar(PanelBar::VScroll1, M::Position, &T::X), Bar(PanelBar::VScroll2, M::Position, &T::Y),
        Bar(PanelBar::VScroll3, M::Position, &T::Z)})
    rows[i++] = b;
  for (const Binding<T>& b : sizes) rows[i++] = b;
  for (const Binding<T>& b : {Bar(PanelBar::HScroll3, M::Hundredths, &T::ScaleX),
                              Bar(PanelBar::HScroll4, M::Hundredths, &T::ScaleY),
                              Bar(PanelBar::HScroll5, M::Hundredths, &T::ScaleZ),
                              Bar(PanelBar::VScroll4, M::Hundredths, &T::AxisX),
                              Bar(PanelBar::VScroll5, M::Hundredths, &T::AxisY),
                              Bar(PanelBar::VScroll6, M::Hundredths, &T::AxisZ),
                              Binding<T>{M::AngleText, PanelBar::VScroll1, &T::Angle}})
    rows[i++] = b;
  ((rows[i++] = extra), ...);
  return rows;
}

template <class T, class... B>
constexpr std::array<Binding<T>, sizeof...(B)> Sizes(B... b) {
  return {b...};
}

constexpr auto R = PanelBar::HScrollR;
constexpr auto H1 = PanelBar::HScroll1;
constexpr auto H2 = PanelBar::HScroll2;
constexpr auto H = Mapping::Hundredths;

}  // namespace panel_detail

// The binding table: per kind, the rows of its column, in the order of the transfers.
template <class Table>
inline constexpr auto kPanelBindings = [] {
  using namespace panel_detail;
  using T = Table;
  if constexpr (std::is_same_v<T, SphereSlots>) {
    return Column(Sizes<T>(Bar(R, H, &T::Radius)));
  } else if constexpr (std::is_same_v<T, ConeSlots>) {
    return Column(Sizes<T>(Bar(R, H, &T::BaseRadius), Bar(H1, H, &T::Height)));
  } else if constexpr (std::is_same_v<T, CubeSlots> || std::is_same_v<T, IcosahedronSlots> ||
                       std::is_same_v<T, TetrahedronSlots>) {
    return Column(Sizes<T>(Bar(R, H, &T::Size)));
  } else if constexpr (std::is_same_v<T, BoxSlots>) {
    return Column(Sizes<T>(Bar(R, H, &T::Width), Bar(H1, H, &T::Height), Bar(H2, H, &T::Depth)));
  } else if constexpr (std::is_same_v<T, CylinderSlots>) {
    return Column(
        Sizes<T>(Bar(R, H, &T::BaseRadius), Bar(H1, H, &T::TopRadius), Bar(H2, H, &T::Height)));
  } else if constexpr (std::is_same_v<T, TextSlots>) {
    return Column(Sizes<T>(Bar(H2, H, &T::Height)),
                  Binding<T>{Mapping::String, PanelBar::VScroll1, nullptr, nullptr, &T::Text});
  } else {
    static_assert(std::is_same_v<T, TorusSlots>);
    return Column(Sizes<T>(Bar(R, H, &T::InnerRadius), Bar(H1, H, &T::OuterRadius),
                           Bar(H2, H, &T::Sides),
                           Binding<T>{Mapping::Count, PanelBar::HScroll9, nullptr, &T::Rings}));
  }
}();

// The check mark of "Каркас" mirrors Wire for every kind but text, in the store direction.
template <class Table>
inline constexpr bool kMirrorsWire = !std::is_same_v<Table, TextSlots>;

// Store direction of a bar mapping: the quotient in double precision, as a Single.
inline float StoredSingle(Mapping m, int16_t value) {
  if (m == Mapping::Position) return static_cast<float>(value / 10.0 - 15);
  return static_cast<float>(value / 100.0);
}

// Show direction of a bar mapping: the product before rounding to the bar's Value.
inline double ShownProduct(Mapping m, double field) {
  if (m == Mapping::Position) return (field + 15.0) * 10.0;
  if (m == Mapping::Hundredths) return field * 100.0;
  return field;
}

// Writes every bound field of `slot` from the panel's controls, by the kind's table.
template <class Table>
void StoreBindings(const MainPanel& panel, Table& t, int slot) {
  const std::optional<float> angle =
      ParseRegionalSingle(panel.txtAngel(), panel.DecimalSeparator());
  for (const Binding<Table>& b : kPanelBindings<Table>) {
    switch (b.mapping) {
      case Mapping::Position:
      case Mapping::Hundredths:
        (t.*b.single)[slot] = StoredSingle(b.mapping, panel.Value(b.bar));
        break;
      case Mapping::Count: (t.*b.whole)[slot] = panel.Value(b.bar); break;
      // The text box's own check turns a text that is no number into "0".
      case Mapping::AngleText: (t.*b.single)[slot] = angle.value_or(0.0f); break;
      case Mapping::String: (t.*b.text)[slot] = panel.txt3dtext(); break;
    }
  }
}

// The main window's bars at start-up: range and design value.
struct BarDesign {
  PanelBar bar;
  int16_t min, max, value;
};

// clang-format off
inline constexpr std::array<BarDesign, 16> kBarDesign = {{
    {PanelBar::VScroll1, 0, 300, 150},   {PanelBar::VScroll2, 0, 300, 150},
    {PanelBar::VScroll3, 0, 300, 150},
    {PanelBar::HScrollR, 0, 1200, 100},  {PanelBar::HScroll1, 0, 1200, 100},
    {PanelBar::HScroll2, 0, 1200, 600},  {PanelBar::HScroll9, 0, 100, 4},
    {PanelBar::HScroll3, 0, 1200, 100},  {PanelBar::HScroll4, 0, 1200, 100},
    {PanelBar::HScroll5, 0, 1200, 100},
    {PanelBar::VScroll4, 0, 3000, 0},    {PanelBar::VScroll5, 0, 3000, 0},
    {PanelBar::VScroll6, 0, 3000, 0},
    {PanelBar::HScroll6, -300, 300, -10}, {PanelBar::HScroll7, -300, 300, 30},
    {PanelBar::HScroll8, -300, 300, 100},
}};
// clang-format on

inline constexpr const char* kAngelDesignText = "0";
inline constexpr const char* k3dTextDesignText = "Text";

constexpr const BarDesign& DesignOf(PanelBar bar) {
  for (const BarDesign& d : kBarDesign)
    if (d.bar == bar) return d;
  return kBarDesign[0];
}

}  // namespace orvel
