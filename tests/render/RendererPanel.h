// A main-window panel fake for renderer tests: design values to start, bar values set
// freely, outputs logged.
#pragma once

#include <map>
#include <string>

#include "render/DesignPanel.h"
#include "tests/fakes/Recording.h"

namespace orvel::testing {

// Stands in for the main window by keeping what the renderer sets and logging the call. The log is
// shared with the test's other fakes, so the order of calls across them can be checked; it is held
// by reference and must outlive the panel.
class FakePanel : public DesignPanel {
 public:
  explicit FakePanel(fakes::CallLog& log) : log_(log) {}

  std::string fps, status;
  int unloads = 0, colorDialogs = 0;
  // The answer ShowColorDialog gives, filled in before the call.
  ColorChoice color;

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

 private:
  fakes::CallLog& log_;
};

}  // namespace orvel::testing
