// The panel's bars, one row each: which bar, its widget and read-out in the main window,
// the frame that holds it, how it lies, what its read-out divides by, its caption and its
// place in twips. The window builds the panel from these rows, and its bar accessor, the
// read-outs, the focus groups, the undo history's controls and the reset all read them.
#pragma once

#include <Qt>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "render/MainPanel.h"

class QLabel;
class QScrollBar;

namespace orvel {

class frmMain;

// The frame of the camera's bars ("Камера").
inline constexpr int kCameraFrame = 4;

// The camera bars' read-outs show Value / 10.
inline constexpr double kCameraReadoutDivisor = 10;

struct TwipPoint {
  double left, top;
};

struct TwipBox {
  double left, top, width, height;
};

struct PanelBarRow {
  PanelBar id;
  QScrollBar* frmMain::*bar;
  QLabel* frmMain::*readout;
  int frame;  // index in frmMain::Frames; its focus highlight is Shape<frame + 1>
  Qt::Orientation orientation;
  // The read-out shows Value / divisor: the bar's mapping's (hundredths divide by 100,
  // positions and counts by 1), and the camera's kCameraReadoutDivisor.
  double divisor;
  // The camera bars' own handlers write their read-outs (they also move the camera).
  bool ownReadout;
  const char* caption;  // UTF-8
  TwipPoint captionAt;
  TwipBox place;
  TwipPoint readoutAt;
  bool readoutCentred;  // side by side under their bars, each centred in its widest value
  // The value the read-out shows before the bar first moves, when it is not the bar's
  // design value: HScroll2 stands at 600 while its read-out says 1.
  std::optional<int16_t> readoutShows;
  // What a create or a pick puts on the bar first, and when: the bars go back one after
  // another, step 1 first; none leaves the bar as it is.
  struct Reset {
    int step;
    int16_t value;
  };
  std::optional<Reset> reset;
};

// Every bar of the panel, in the order the window makes them (the focus chain's order).
std::span<const PanelBarRow> PanelBarRows();

// The row of `bar`.
const PanelBarRow& PanelBarRowOf(PanelBar bar);

// The read-out's text before the bar first moves: the design value (or readoutShows) over
// the divisor.
std::string DesignReadout(const PanelBarRow& row);

// The row that goes back at reset step `step`, or nullptr past the last.
const PanelBarRow* PanelBarRowOfResetStep(int step);

}  // namespace orvel
