// The camera bars with their snap rule and read-outs, and the items of the "Вид" menu.
#include <QLabel>
#include <QScrollBar>

#include "editor/PanelBars.h"
#include "editor/frmMain.h"
#include "render/CXXX.h"
#include "render/PresetViews.h"

namespace orvel {

// A pan bar moves freely away from 0 but snaps to 0 when it moves back towards 0
// without crossing it. Setting 0 raises this handler again at once, nested.
void frmMain::CameraBarChange(QScrollBar* bar, float& prev, QLabel* label) {
  if (bar->value() < 0 && bar->value() > prev) bar->setValue(0);
  if (bar->value() > 0 && bar->value() < prev) bar->setValue(0);
  const int value = bar->value();
  ReadOut(label, value / kCameraReadoutDivisor);
  if (Renderer) Renderer->Pan();
  prev = static_cast<float>(value);
}

void frmMain::HScroll6_Change() { CameraBarChange(HScroll6, PrevCamX, Label18); }
void frmMain::HScroll7_Change() { CameraBarChange(HScroll7, PrevCamY, Label19); }
void frmMain::HScroll8_Change() { ReadOut(Label20, HScroll8->value() / kCameraReadoutDivisor); }

void frmMain::PresetView(int32_t view) {
  HScroll6->setValue(0);
  HScroll7->setValue(0);
  if (Renderer) Renderer->ViewS(view);
}

void frmMain::mnuVTop_Click() { PresetView(kViewTop); }
void frmMain::mnuVFront_Click() { PresetView(kViewFront); }
void frmMain::mnuVBottom_Click() { PresetView(kViewBottom); }
void frmMain::mnuVLeft_Click() { PresetView(kViewLeft); }
void frmMain::mnuVBack_Click() { PresetView(kViewBack); }
void frmMain::mnuVRight_Click() { PresetView(kViewRight); }

void frmMain::mnuVPerpsective_Click() {
  int32_t view = kViewPerspective;
  if (Renderer) Renderer->ViewS(view);
}

}  // namespace orvel
