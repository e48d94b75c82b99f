// The panel interface the renderer reads and writes: the form's controls behind it.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "editor/PanelBars.h"
#include "editor/frmMain.h"
#include "forms/Regional.h"

namespace orvel {

// The renderer's view of the form: every call goes to the form's controls.
class frmMain::PanelSide : public MainPanel {
 public:
  explicit PanelSide(frmMain& f) : f_(f) {}
  int16_t Value(PanelBar bar) const override { return f_.Value(bar); }
  std::string txtAngel() const override { return f_.txtAngel->text().toStdString(); }
  std::string txt3dtext() const override { return f_.txt3dtext->text().toStdString(); }
  char DecimalSeparator() const override { return f_.DecimalSeparator(); }
  bool SolidChecked() const override { return f_.SolidChecked(); }
  void SetSolidChecked(bool on) override { f_.SetSolidChecked(on); }
  void SetFpsCaption(const std::string& text) override { f_.SetFpsCaption(text); }
  void SetStatusText(const std::string& text) override { f_.SetStatusText(text); }
  void UnloadMain() override { f_.UnloadMain(); }
  ColorChoice ShowColorDialog() override { return f_.ShowColorDialog(); }
  bool StoreHeldBack() const override { return f_.StoreHeldBack(); }

 private:
  frmMain& f_;
};

std::unique_ptr<MainPanel> frmMain::MakePanelSide() { return std::make_unique<PanelSide>(*this); }

int16_t frmMain::Value(PanelBar bar) const { return static_cast<int16_t>(Bar(bar)->value()); }

QScrollBar* frmMain::Bar(PanelBar bar) const { return this->*PanelBarRowOf(bar).bar; }

char frmMain::DecimalSeparator() const { return UserDecimalSeparator(); }

bool frmMain::SolidChecked() const { return mnuESolid->isChecked(); }
void frmMain::SetSolidChecked(bool on) { mnuESolid->setChecked(on); }

void frmMain::SetFpsCaption(const std::string& text) {
  // The caption changes at most once a second; repainting an unchanged label would only
  // cost a window composition every frame.
  const QString caption = QString::fromStdString(text);
  if (caption == Label1->text()) return;
  Label1->setText(caption);
  Label1->repaint();
}

void frmMain::SetStatusText(const std::string& text) {
  SBarPanels[0]->setText(QString::fromStdString(text));
}

}  // namespace orvel
