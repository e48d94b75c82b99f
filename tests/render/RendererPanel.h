// A main-window panel fake for renderer tests: bar values set freely, outputs logged.
#pragma once

#include <map>
#include <string>

#include "render/MainPanel.h"
#include "tests/fakes/Recording.h"

namespace orvel::testing {

class FakePanel : public MainPanel {
 public:
  explicit FakePanel(fakes::CallLog& log) : log_(log) {}

  // The design values of the main window's bars.
  std::map<PanelBar, int16_t> values = {
      {PanelBar::VScroll1, 150}, {PanelBar::VScroll2, 150}, {PanelBar::VScroll3, 150},
      {PanelBar::HScrollR, 100}, {PanelBar::HScroll1, 100}, {PanelBar::HScroll2, 600},
      {PanelBar::HScroll9, 4},   {PanelBar::HScroll3, 100}, {PanelBar::HScroll4, 100},
      {PanelBar::HScroll5, 100}, {PanelBar::VScroll4, 0},   {PanelBar::VScroll5, 0},
      {PanelBar::VScroll6, 0},   {PanelBar::HScroll6, -10}, {PanelBar::HScroll7, 30},
      {PanelBar::HScroll8, 100}};
  std::string angel = "0", text3d = "Text";
  char separator = '.';
  bool solidChecked = true;
  bool heldBack = false;
  std::string fps, status;
  int unloads = 0, colorDialogs = 0;
  ColorChoice color;

  int16_t Value(PanelBar bar) const override { return values.at(bar); }
  std::string txtAngel() const override { return angel; }
  std::string txt3dtext() const override { return text3d; }
  char DecimalSeparator() const override { return separator; }
  bool SolidChecked() const override { return solidChecked; }
  void SetSolidChecked(bool on) override {
    solidChecked = on;
    log_.Add(std::string("Panel.SetSolidChecked(") + (on ? "true" : "false") + ")");
  }
  void SetFpsCaption(const std::string& t) override {
    fps = t;
    log_.Add("Panel.SetFpsCaption(\"" + t + "\")");
  }
  void SetStatusText(const std::string& t) override {
    status = t;
    log_.Add("Panel.SetStatusText(\"" + t + "\")");
  }
  void UnloadMain() override {
    ++unloads;
    log_.Add("Panel.UnloadMain()");
  }
  ColorChoice ShowColorDialog() override {
    ++colorDialogs;
    log_.Add("Panel.ShowColorDialog()");
    return color;
  }
  bool StoreHeldBack() const override { return heldBack; }

 private:
  fakes::CallLog& log_;
};

}  // namespace orvel::testing
