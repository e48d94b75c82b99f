// The table of the panel's bars.
#include "editor/PanelBars.h"

#include <array>

#include "editor/frmMain.h"
#include "render/PanelBinding.h"
#include "scene/Numbers.h"

namespace orvel {
namespace {

// What the read-out of `bar` divides its value by, from the mapping the bar has in the
// kinds' columns (the torus's column names every bar of the panel).
constexpr double ReadoutDivisor(PanelBar bar) {
  for (const Binding<TorusSlots>& b : kPanelBindings<TorusSlots>) {
    if (b.mapping == Mapping::AngleText || b.mapping == Mapping::String || b.bar != bar) continue;
    return b.mapping == Mapping::Hundredths ? 100.0 : 1.0;
  }
  return kCameraReadoutDivisor;  // the camera's bars are bound to no field
}

// A row with the read-out divisor of its bar's mapping.
constexpr PanelBarRow Row(PanelBar id, QScrollBar* frmMain::*bar, QLabel* frmMain::*readout,
                          int frame, Qt::Orientation orientation, const char* caption,
                          TwipPoint captionAt, TwipBox place, TwipPoint readoutAt, bool centred,
                          std::optional<PanelBarRow::Reset> reset) {
  return {id,
          bar,
          readout,
          frame,
          orientation,
          ReadoutDivisor(id),
          frame == kCameraFrame,
          caption,
          captionAt,
          place,
          readoutAt,
          centred,
          std::nullopt,
          reset};
}

// The read-out of `row` shows `value` before its bar first moves.
constexpr PanelBarRow ShowingFirst(int16_t value, PanelBarRow row) {
  row.readoutShows = value;
  return row;
}

// "Размеры": a row every 270 twips, caption left, bar, read-out right.
constexpr PanelBarRow SizeRow(int i, PanelBar id, QScrollBar* frmMain::*bar,
                              QLabel* frmMain::*readout, const char* caption,
                              std::optional<PanelBarRow::Reset> reset) {
  const double top = 270 + i * 270;
  return Row(id, bar, readout, 0, Qt::Horizontal, caption, {120, top + 15}, {480, top, 2100, 240},
             {2640, top + 15}, false, reset);
}

// "Координаты": a column every 480 twips, caption above, read-out below.
constexpr PanelBarRow PositionRow(int i, PanelBar id, QScrollBar* frmMain::*bar,
                                  QLabel* frmMain::*readout, const char* caption, int resetStep) {
  const double left = 240 + i * 480;
  return Row(id, bar, readout, 1, Qt::Vertical, caption, {left + 60, 270}, {left, 510, 255, 1800},
             {left, 2370}, false, PanelBarRow::Reset{resetStep, 150});
}

// "Поворот": a column every 420 twips, caption above, read-out centred below.
constexpr PanelBarRow AxisRow(int i, PanelBar id, QScrollBar* frmMain::*bar,
                              QLabel* frmMain::*readout, const char* caption, int resetStep) {
  const double left = 150 + i * 420;
  return Row(id, bar, readout, 2, Qt::Vertical, caption, {left + 60, 270}, {left, 510, 255, 1380},
             {left, 1950}, true, PanelBarRow::Reset{resetStep, 1});
}

// "Камера": a row every 345 twips, the column caption "X Y Z" as one letter beside each.
// Their read-outs are written by the bars' own handlers.
constexpr PanelBarRow CameraRow(int i, PanelBar id, QScrollBar* frmMain::*bar,
                                QLabel* frmMain::*readout, const char* caption) {
  const double top = 270 + i * 345;
  return Row(id, bar, readout, kCameraFrame, Qt::Horizontal, caption, {180, top + 15},
             {480, top, 2100, 240}, {2640, top + 15}, false, std::nullopt);
}

using F = frmMain;
using P = PanelBar;

// clang-format off
constexpr std::array<PanelBarRow, 16> kRows = {{
    SizeRow(0, P::HScrollR, &F::HScrollR, &F::Label7, "R", {{12, 100}}),
    SizeRow(1, P::HScroll1, &F::HScroll1, &F::Label8, "r", {{7, 100}}),
    // The form left this read-out at the 1 of the other sizes.
    ShowingFirst(100, SizeRow(2, P::HScroll2, &F::HScroll2, &F::Label9, "H", {{8, 100}})),
    SizeRow(3, P::HScroll9, &F::HScroll9, &F::Label22, "RI", std::nullopt),
    SizeRow(4, P::HScroll3, &F::HScroll3, &F::Label15, "X", {{9, 100}}),
    SizeRow(5, P::HScroll4, &F::HScroll4, &F::Label16, "Y", {{10, 100}}),
    SizeRow(6, P::HScroll5, &F::HScroll5, &F::Label17, "Z", {{11, 100}}),
    PositionRow(0, P::VScroll1, &F::VScroll1, &F::Label3, "X", 1),
    PositionRow(1, P::VScroll2, &F::VScroll2, &F::Label4, "Y", 2),
    PositionRow(2, P::VScroll3, &F::VScroll3, &F::Label5, "Z", 3),
    AxisRow(0, P::VScroll4, &F::VScroll4, &F::Label12, "X", 4),
    AxisRow(1, P::VScroll5, &F::VScroll5, &F::Label13, "Y", 5),
    AxisRow(2, P::VScroll6, &F::VScroll6, &F::Label14, "Z", 6),
    CameraRow(0, P::HScroll6, &F::HScroll6, &F::Label18, "X"),
    CameraRow(1, P::HScroll7, &F::HScroll7, &F::Label19, "Y"),
    CameraRow(2, P::HScroll8, &F::HScroll8, &F::Label20, "Z"),
}};
// clang-format on

}  // namespace

std::span<const PanelBarRow> PanelBarRows() { return kRows; }

std::string DesignReadout(const PanelBarRow& row) {
  const int16_t shown = row.readoutShows.value_or(DesignOf(row.id).value);
  return ShortestText(shown / row.divisor, '.');
}

const PanelBarRow* PanelBarRowOfResetStep(int step) {
  for (const PanelBarRow& r : kRows)
    if (r.reset && r.reset->step == step) return &r;
  return nullptr;
}

const PanelBarRow& PanelBarRowOf(PanelBar bar) {
  for (const PanelBarRow& r : kRows)
    if (r.id == bar) return r;
  return kRows[0];
}

}  // namespace orvel
