// The panel's bars, one row each: which bar, its widget and read-out in the main window,
// the frame that holds it, how it lies, what its read-out divides by, its caption and its
// place in twips. The window builds the panel from these rows, and its bar accessor, the
// read-outs, the focus groups, the undo history's controls and the reset all read them.
#pragma once

#include <Qt>
#include <cstdint>
#include <optional>
#include <span>

#include "render/MainPanel.h"

class QLabel;
class QScrollBar;

namespace orvel {

class frmMain;

// The frame of the camera's bars ("Камера").
inline constexpr int kCameraFrame = 4;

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
  // The read-out shows Value / divisor as the bar moves (the bar's mapping: hundredths
  // divide by 100, positions and counts by 1); none for the camera bars, whose own
  // handlers write their read-outs.
  std::optional<double> divisor;
  const char* caption;  // UTF-8
  TwipPoint captionAt;
  TwipBox place;
  TwipPoint readoutAt;
  bool readoutCentred;  // side by side under their bars, each centred in its widest value
  const char* readoutText;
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

// The row that goes back at reset step `step`, or nullptr past the last.
const PanelBarRow* PanelBarRowOfResetStep(int step);

}  // namespace orvel
