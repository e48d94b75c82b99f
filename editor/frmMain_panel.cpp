// The property panel's show side, its read-out labels and the angle text check.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <type_traits>

#include "editor/MenuTable.h"
#include "editor/PanelBars.h"
#include "editor/frmMain.h"
#include "render/PanelBinding.h"
#include "scene/Numbers.h"
#include "scene/SharedState.h"

namespace orvel {

namespace {

// Sets a bar from a mapped field: the product rounded half to even, and a value the bar
// cannot hold set to the nearest end of its range.
void ShowOnBar(QScrollBar* bar, double product) {
  int value;
  if (std::isnan(product)) {
    value = bar->minimum();
  } else {
    const double r = RoundHalfEven(product);
    if (r <= bar->minimum())
      value = bar->minimum();
    else if (r >= bar->maximum())
      value = bar->maximum();
    else
      value = static_cast<int>(r);
  }
  bar->setValue(value);
}

}  // namespace

void frmMain::ResetPanel(PanelReset reset) {
  // The bars go back step by step; the text box is disabled right after the first.
  for (int step = 1; const PanelBarRow* row = PanelBarRowOfResetStep(step); ++step) {
    (this->*row->bar)->setValue(row->reset->value);
    if (step == 1) txt3dtext->setEnabled(false);
  }
  // The size bars come back enabled; a create command enables the rings bar too, a pick
  // leaves it as it is.
  for (const PanelBarRow& row : PanelBarRows()) {
    if (row.frame != 0 || (row.id == PanelBar::HScroll9 && reset != PanelReset::ForCreate))
      continue;
    (this->*row.bar)->setEnabled(true);
  }
  txtAngel->setText(QStringLiteral("0"));
}

void frmMain::ShowObjectInPanel() {
  ResetPanel(PanelReset::ForPick);

  const int32_t slot = CurrentSlot;
  if (slot < 0 || slot >= kSlots) return;
  const char sep = DecimalSeparator();
  WithTable(Scene, CurrentKind, [&](auto& t) {
    using T = std::decay_t<decltype(t)>;
    for (const Binding<T>& b : kPanelBindings<T>) {
      switch (b.mapping) {
        case Mapping::Position:
        case Mapping::Hundredths:
          ShowOnBar(Bar(b.bar), ShownProduct(b.mapping, (t.*b.single)[slot]));
          break;
        case Mapping::Count:
          ShowOnBar(Bar(b.bar), ShownProduct(b.mapping, (t.*b.whole)[slot]));
          break;
        case Mapping::AngleText:
          txtAngel->setText(QString::fromStdString(AngleText((t.*b.single)[slot], sep)));
          break;
        case Mapping::String: txt3dtext->setText(QString::fromStdString((t.*b.text)[slot])); break;
      }
    }
  });
}

void frmMain::ReadOut(QLabel* label, double value) {
  label->setText(QString::fromStdString(ShortestText(value, DecimalSeparator())));
  label->adjustSize();
}

void frmMain::txtAngel_Change() {
  // A text on its way to a number ("-", "1e", an empty box) stays as typed, so the next
  // keystrokes complete it; the store reads 0 meanwhile. A text that can no longer
  // become a number, or a number beyond a Single, becomes "0".
  const std::string text = txtAngel->text().toStdString();
  const char sep = DecimalSeparator();
  if (ClassifyNumberText(text, sep) == NumberText::kUnfinished) return;
  if (!ParseRegionalSingle(text, sep)) txtAngel->setText(QStringLiteral("0"));
}

void frmMain::txtAngel_LostFocus() {
  // Leaving the box ends the typing: an unfinished text becomes "0".
  if (ClassifyNumberText(txtAngel->text().toStdString(), DecimalSeparator()) ==
      NumberText::kUnfinished)
    txtAngel->setText(QStringLiteral("0"));
}

void frmMain::ConnectHandlers() {
  for (const PanelBarRow& row : PanelBarRows()) {
    if (row.ownReadout) continue;
    QLabel* label = this->*row.readout;
    const double divisor = row.divisor;
    connect(this->*row.bar, &QScrollBar::valueChanged, this,
            [this, label, divisor](int v) { ReadOut(label, v / divisor); });
  }
  connect(txtAngel, &QLineEdit::textChanged, this, [this] { txtAngel_Change(); });
  connect(VScroll7, &QScrollBar::valueChanged, this, [this] { VScroll7_Change(); });
  connect(VScroll8, &QScrollBar::valueChanged, this, [this] { VScroll8_Change(); });
  connect(HScroll6, &QScrollBar::valueChanged, this, [this] { HScroll6_Change(); });
  connect(HScroll7, &QScrollBar::valueChanged, this, [this] { HScroll7_Change(); });
  connect(HScroll8, &QScrollBar::valueChanged, this, [this] { HScroll8_Change(); });
  connect(ScrlAll, &QScrollBar::valueChanged, this, [this] { ScrlAll_Change(); });
  connect(ComboNumber, &QComboBox::activated, this, [this] { ComboNumber_Click(); });

  ConnectMenuRows(*this, *this);
}

}  // namespace orvel
