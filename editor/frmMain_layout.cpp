// The main window's layout on resize, showing and hiding the tool panel, and scrolling it.
#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "editor/frmMain.h"
#include "forms/FormUnits.h"

namespace orvel {

int frmMain::OuterWidthTwips() const { return PixelsToWholeTwips(frameGeometry().width()); }
int frmMain::ClientWidthTwips() const { return PixelsToWholeTwips(Client->width()); }
int frmMain::ClientHeightTwips() const { return PixelsToWholeTwips(Client->height()); }

void frmMain::Form_Resize() {
  const int SH = ClientHeightTwips();
  if (SH == 0 || isMinimized()) return;
  const int W = OuterWidthTwips();
  const QRect pic = TwipGeometry(Pic1);
  const int PW = pic.width();

  PlaceTwips(Lumen1Widget, 0, 380, W - PW - 400, SH - 400);
  PlaceTwips(Pic1, W - PW - 400, pic.y(), pic.width(), pic.height());
  const QRect scroll = TwipGeometry(ScrlAll);
  PlaceTwips(ScrlAll, (W - PW - 400) + PW, scroll.y(), scroll.width(), SH - 650);
  PanelTop = TwipGeometry(Pic1).y();
}

void frmMain::mnuVИнструменты_Click() {
  const int SH = ClientHeightTwips();
  if (mnuVИнструменты->isChecked()) {
    Pic1->hide();
    ScrlAll->hide();
    PlaceTwips(Lumen1Widget, 0, 380, ClientWidthTwips(), SH);
    mnuVИнструменты->setChecked(false);
  } else {
    const int W = OuterWidthTwips();
    const int PW = TwipGeometry(Pic1).width();
    PlaceTwips(Lumen1Widget, 0, 380, W - PW - 450, SH - 530);
    mnuVИнструменты->setChecked(true);
    Pic1->show();
    ScrlAll->show();
  }
}

void frmMain::ScrlAll_Change() {
  // The scroll offset is a 16-bit product, as the bar's Value is.
  const int16_t offset = static_cast<int16_t>(static_cast<int16_t>(ScrlAll->value()) * 10);
  const QRect pic = TwipGeometry(Pic1);
  PlaceTwips(Pic1, pic.x(), offset + PanelTop, pic.width(), pic.height());
}

// The bars aligned to the client area's edges follow its size before the layout runs.
static void AlignBars(QWidget* client, QToolBar* toolbar, QStatusBar* sbar) {
  toolbar->setGeometry(0, 0, client->width(), TwipsToPixels(330));
  const int h = TwipsToPixels(300);
  sbar->setGeometry(0, std::max(0, client->height() - h), client->width(), h);
}

void frmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && !isMinimized()) Form_Resize();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Client && event->type() == QEvent::Resize) {
    AlignBars(Client, Toolbar1, SBar);
    Form_Resize();
    return false;
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // A drop-down opening or the window changing activation is no move of the focus
    // between the form's controls.
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason) return false;
    auto& handlers = event->type() == QEvent::FocusIn ? focusIn_ : focusOut_;
    const auto it = handlers.find(watched);
    if (it != handlers.end()) it->second();
  }
  return QMainWindow::eventFilter(watched, event);
}

}  // namespace orvel
