// The camera bars with their snap rule and read-outs, and the items of the "Вид" menu.
#include <QLabel>
#include <QScrollBar>

#include "editor/frmMain.h"
#include "render/CXXX.h"

namespace orvel {

// A pan bar moves freely away from 0 but snaps to 0 when it moves back towards 0
// without crossing it. Setting 0 raises this handler again at once, nested.
void frmMain::CameraBarChange(QScrollBar* bar, float& prev, QLabel* label) {
  if (bar->value() < 0 && bar->value() > prev) bar->setValue(0);
  if (bar->value() > 0 && bar->value() < prev) bar->setValue(0);
  const int value = bar->value();
  ReadOut(label, value / 10.0);
  if (Renderer) Renderer->Pan();
  prev = static_cast<float>(value);
}

void frmMain::HScroll6_Change() { CameraBarChange(HScroll6, PrevCamX, Label18); }
void frmMain::HScroll7_Change() { CameraBarChange(HScroll7, PrevCamY, Label19); }
void frmMain::HScroll8_Change() { ReadOut(Label20, HScroll8->value() / 10.0); }

void frmMain::PresetView(int32_t view) {
  HScroll6->setValue(0);
  HScroll7->setValue(0);
  if (Renderer) Renderer->ViewS(view);
}

void frmMain::mnuVTop_Click() { PresetView(2); }
void frmMain::mnuVFront_Click() { PresetView(3); }
void frmMain::mnuVBottom_Click() { PresetView(4); }
void frmMain::mnuVLeft_Click() { PresetView(5); }
void frmMain::mnuVBack_Click() { PresetView(6); }
void frmMain::mnuVRight_Click() { PresetView(7); }

void frmMain::mnuVPerpsective_Click() {
  int32_t view = 0;
  if (Renderer) Renderer->ViewS(view);
}

}  // namespace orvel
