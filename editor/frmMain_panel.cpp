// The property panel's show side, its read-out labels and the angle text check.
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <cmath>
#include <type_traits>

#include "editor/frmMain.h"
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
    if (r <= bar->minimum()) value = bar->minimum();
    else if (r >= bar->maximum()) value = bar->maximum();
    else value = static_cast<int>(r);
  }
  bar->setValue(value);
}

void ShowPosition(QScrollBar* bar, float field) { ShowOnBar(bar, (double(field) + 15.0) * 10.0); }
void ShowHundredths(QScrollBar* bar, float field) { ShowOnBar(bar, double(field) * 100.0); }
void ShowCount(QScrollBar* bar, int32_t field) { ShowOnBar(bar, double(field)); }

}  // namespace

void frmMain::ShowObjectInPanel() {
  VScroll1->setValue(150);
  txt3dtext->setEnabled(false);
  VScroll2->setValue(150);
  VScroll3->setValue(150);
  VScroll4->setValue(1);
  VScroll5->setValue(1);
  VScroll6->setValue(1);
  for (QScrollBar* b : {HScroll1, HScroll2, HScroll3, HScroll4, HScroll5, HScrollR}) b->setValue(100);
  for (QScrollBar* b : {HScroll1, HScroll2, HScroll3, HScroll4, HScroll5, HScrollR}) b->setEnabled(true);
  txtAngel->setText(QStringLiteral("0"));

  const int32_t slot = CurrentSlot;
  if (slot < 0 || slot >= kSlots) return;
  const char sep = DecimalSeparator();
  WithTable(Scene, CurrentKind, [&](auto& t) {
    using T = std::decay_t<decltype(t)>;
    ShowPosition(VScroll1, t.X[slot]);
    ShowPosition(VScroll2, t.Y[slot]);
    ShowPosition(VScroll3, t.Z[slot]);
    if constexpr (std::is_same_v<T, SphereSlots>) {
      ShowHundredths(HScrollR, t.Radius[slot]);
    } else if constexpr (std::is_same_v<T, ConeSlots>) {
      ShowHundredths(HScrollR, t.BaseRadius[slot]);
      ShowHundredths(HScroll1, t.Height[slot]);
    } else if constexpr (std::is_same_v<T, CubeSlots> || std::is_same_v<T, IcosahedronSlots> ||
                         std::is_same_v<T, TetrahedronSlots>) {
      ShowHundredths(HScrollR, t.Size[slot]);
    } else if constexpr (std::is_same_v<T, BoxSlots>) {
      ShowHundredths(HScrollR, t.Width[slot]);
      ShowHundredths(HScroll1, t.Height[slot]);
      ShowHundredths(HScroll2, t.Depth[slot]);
    } else if constexpr (std::is_same_v<T, CylinderSlots>) {
      ShowHundredths(HScrollR, t.BaseRadius[slot]);
      ShowHundredths(HScroll1, t.TopRadius[slot]);
      ShowHundredths(HScroll2, t.Height[slot]);
    } else if constexpr (std::is_same_v<T, TextSlots>) {
      ShowHundredths(HScroll2, t.Height[slot]);
    } else if constexpr (std::is_same_v<T, TorusSlots>) {
      ShowHundredths(HScrollR, t.InnerRadius[slot]);
      ShowHundredths(HScroll1, t.OuterRadius[slot]);
      ShowHundredths(HScroll2, t.Sides[slot]);
      ShowCount(HScroll9, t.Rings[slot]);
    }
    ShowHundredths(HScroll3, t.ScaleX[slot]);
    ShowHundredths(HScroll4, t.ScaleY[slot]);
    ShowHundredths(HScroll5, t.ScaleZ[slot]);
    ShowHundredths(VScroll4, t.AxisX[slot]);
    ShowHundredths(VScroll5, t.AxisY[slot]);
    ShowHundredths(VScroll6, t.AxisZ[slot]);
    txtAngel->setText(QString::fromStdString(AngleText(t.Angle[slot], sep)));
    if constexpr (std::is_same_v<T, TextSlots>) txt3dtext->setText(QString::fromStdString(t.Text[slot]));
  });
}

void frmMain::ReadOut(QLabel* label, double value) {
  label->setText(QString::fromStdString(ShortestText(value, DecimalSeparator())));
  label->adjustSize();
}

void frmMain::txtAngel_Change() {
  // Not a number in the user's format (an empty text included), or beyond a Single: "0".
  if (!ParseRegionalSingle(txtAngel->text().toStdString(), DecimalSeparator()))
    txtAngel->setText(QStringLiteral("0"));
}

void frmMain::ConnectHandlers() {
  struct ReadOutBinding {
    QScrollBar* bar;
    QLabel* label;
    double divisor;
  } readouts[] = {
      {VScroll1, Label3, 1},    {VScroll2, Label4, 1},    {VScroll3, Label5, 1},
      {HScrollR, Label7, 100},  {HScroll1, Label8, 100},  {HScroll2, Label9, 100},
      {HScroll9, Label22, 1},   {HScroll3, Label15, 100}, {HScroll4, Label16, 100},
      {HScroll5, Label17, 100}, {VScroll4, Label12, 100}, {VScroll5, Label13, 100},
      {VScroll6, Label14, 100},
  };
  for (const ReadOutBinding& r : readouts) {
    QLabel* label = r.label;
    const double divisor = r.divisor;
    connect(r.bar, &QScrollBar::valueChanged, this,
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

  connect(mnuFileExit, &QAction::triggered, this, [this] { mnuFileExit_Click(); });
  connect(mnuVИнструменты, &QAction::triggered, this, [this] {
    CheckedBeforeClick(mnuVИнструменты);
    mnuVИнструменты_Click();
  });
  connect(mnuVTop, &QAction::triggered, this, [this] { mnuVTop_Click(); });
  connect(mnuVRight, &QAction::triggered, this, [this] { mnuVRight_Click(); });
  connect(mnuVFront, &QAction::triggered, this, [this] { mnuVFront_Click(); });
  connect(mnuVLeft, &QAction::triggered, this, [this] { mnuVLeft_Click(); });
  connect(mnuVBack, &QAction::triggered, this, [this] { mnuVBack_Click(); });
  connect(mnuVBottom, &QAction::triggered, this, [this] { mnuVBottom_Click(); });
  connect(mnuVPerpsective, &QAction::triggered, this, [this] { mnuVPerpsective_Click(); });
}

}  // namespace orvel
