// What the editor's renderer reads from and writes to the main window: the property
// panel, the camera bars, the "Каркас" check mark, the frame-rate label and the status
// bar. The editor's frmMain implements it; tests use a plain fake.
#pragma once

#include <cstdint>
#include <string>

namespace orvel {

// clang-format off
enum class PanelBar {
  VScroll1, VScroll2, VScroll3,            // position X, Y, Z
  HScrollR, HScroll1, HScroll2, HScroll9,  // sizes; HScroll9 the torus rings
  HScroll3, HScroll4, HScroll5,            // scale X, Y, Z
  VScroll4, VScroll5, VScroll6,            // rotation axis X, Y, Z
  HScroll6, HScroll7, HScroll8,            // camera X, Y, Z
};
// clang-format on

// The colour dialog's result: the three sliders and the preview's packed RGB.
struct ColorChoice {
  int16_t R = 0, G = 0, B = 0;
  int32_t PreviewRGB = 0;
};

class MainPanel {
 public:
  virtual ~MainPanel() = default;
  virtual int16_t Value(PanelBar bar) const = 0;
  virtual std::string txtAngel() const = 0;   // UTF-8
  virtual std::string txt3dtext() const = 0;  // UTF-8
  virtual char DecimalSeparator() const = 0;  // the user's regional separator
  virtual bool SolidChecked() const = 0;      // mnuESolid check mark
  virtual void SetSolidChecked(bool on) = 0;
  virtual void SetFpsCaption(const std::string& text) = 0;  // Label1, repainted at once
  virtual void SetStatusText(const std::string& text) = 0;  // SBar panel 1
  virtual void UnloadMain() = 0;                            // unloads frmMain, ending the program
  virtual ColorChoice ShowColorDialog() = 0;                // frmColor, modal
  // True from a kind change in the type list until the next pick or add (no store then).
  virtual bool StoreHeldBack() const = 0;
};

}  // namespace orvel
