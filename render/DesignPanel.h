// A main-window panel that holds the controls' design values and takes the renderer's
// outputs nowhere: the panel of a window that has just started, for drawing without the
// editor (the command-line tool, benchmarks, tests).
#pragma once

#include <map>
#include <string>

#include "render/MainPanel.h"
#include "render/PanelBinding.h"

namespace orvel {

class DesignPanel : public MainPanel {
 public:
  DesignPanel() {
    for (const BarDesign& d : kBarDesign) values[d.bar] = d.value;
  }

  std::map<PanelBar, int16_t> values;
  std::string angel = kAngelDesignText, text3d = k3dTextDesignText;
  char separator = '.';
  bool solidChecked = true;  // "Каркас" is checked at start
  bool heldBack = false;

  int16_t Value(PanelBar bar) const override { return values.at(bar); }
  std::string txtAngel() const override { return angel; }
  std::string txt3dtext() const override { return text3d; }
  char DecimalSeparator() const override { return separator; }
  bool SolidChecked() const override { return solidChecked; }
  void SetSolidChecked(bool on) override { solidChecked = on; }
  void SetFpsCaption(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  void UnloadMain() override {}
  ColorChoice ShowColorDialog() override { return {}; }
  bool StoreHeldBack() const override { return heldBack; }
};

}  // namespace orvel
