// The main window's controls at their design places and values.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "editor/PanelBars.h"
#include "editor/PanelScrollBar.h"
#include "editor/ReadoutWidth.h"
#include "editor/frmMain.h"
#include "forms/FormUnits.h"
#include "render/PanelBinding.h"
#include "scene/KindNames.h"
#include "scene/Numbers.h"

namespace orvel {

namespace {

QScrollBar* MakeBar(QWidget* parent, Qt::Orientation o, int min, int max, int value) {
  auto* bar = new PanelScrollBar(o, parent);
  bar->setRange(min, max);
  bar->setSingleStep(1);
  bar->setPageStep(1);
  bar->setValue(value);
  bar->setFocusPolicy(Qt::StrongFocus);
  return bar;
}

// A bar of the panel or the camera at its design range and value.
QScrollBar* MakeBar(QWidget* parent, Qt::Orientation o, PanelBar which) {
  const BarDesign& d = DesignOf(which);
  return MakeBar(parent, o, d.min, d.max, d.value);
}

QLabel* MakeLabel(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->adjustSize();
  return label;
}

}  // namespace

void frmMain::PlaceTwips(QWidget* control, double left, double top, double width, double height) {
  twips_[control] = QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                          static_cast<int>(height));
  // A window smaller than the panel leaves the view with no room rather than a
  // negative size.
  QRect px = TwipRect(left, top, width, height);
  if (px.width() < 0) px.setWidth(0);
  if (px.height() < 0) px.setHeight(0);
  control->setGeometry(px);
}

QRect frmMain::TwipGeometry(const QWidget* control) const {
  const auto it = twips_.find(control);
  if (it != twips_.end()) return it->second;
  const QRect px = control->geometry();
  return QRect(PixelsToWholeTwips(px.x()), PixelsToWholeTwips(px.y()),
               PixelsToWholeTwips(px.width()), PixelsToWholeTwips(px.height()));
}

void frmMain::BuildControls() {
  Client = new QWidget(this);
  setCentralWidget(Client);

  const ViewControl view = platform_.MakeView(Client, ViewRole::Main);
  Lumen1Widget = view.widget ? view.widget : new QWidget(Client);
  Lumen1 = view.lumen;
  if (Lumen1Widget->focusPolicy() == Qt::NoFocus) Lumen1Widget->setFocusPolicy(Qt::StrongFocus);
  PlaceTwips(Lumen1Widget, 240, 360, 7935, 6615);
  if (Lumen1) Lumen1->SetEvents(this);

  Picture1 = new QWidget(Client);
  PlaceTwips(Picture1, 7920, -10, 4095, 375);

  Toolbar1 = new QToolBar(Client);
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  PlaceTwips(Toolbar1, 0, 0, 12000, 330);
  Toolbar1->setIconSize(QSize(TwipsToPixels(240), TwipsToPixels(240)));

  Picture2 = new QWidget(Client);
  Picture2->setAutoFillBackground(true);
  PlaceTwips(Picture2, 0, 360, 855, 255);
  Label1 = new QLabel(QStringLiteral("FPS:"), Picture2);
  Label1->setGeometry(TwipRect(15, 15, 825, 225));

  Pic1 = new QWidget(Client);
  Pic1->setAutoFillBackground(true);
  {
    // The panel's controls are placed for an 8-point sans dialog face of Arial's
    // widths (fontconfig gives its metric twin); a larger or wider face would make
    // neighbouring read-outs run into each other.
    QFont f = Pic1->font();
    f.setFamily(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    Pic1->setFont(f);
  }
  {
    QPalette p = Pic1->palette();
    p.setColor(QPalette::Window, Qt::white);
    Pic1->setPalette(p);
  }
  PlaceTwips(Pic1, 8400, 360, 3495, 9375);
  BuildPanel();

  ScrlAll = new QScrollBar(Qt::Vertical, Client);
  ScrlAll->setRange(-500, 500);
  ScrlAll->setSingleStep(10);
  ScrlAll->setPageStep(1);
  ScrlAll->setValue(0);
  PlaceTwips(ScrlAll, 11880, 360, 255, 9375);

  SBar = new QStatusBar(Client);
  SBar->setSizeGripEnabled(false);
  // The view runs on under the bar: the bar paints its own background in the window
  // colour, so its texts stay readable over any scene.
  SBar->setBackgroundRole(QPalette::Window);
  SBar->setAutoFillBackground(true);
  const int panelTwips[3] = {3000, 1440, 1440};
  for (int i = 0; i < 3; ++i) {
    SBarPanels[i] = new QLabel(SBar);
    SBarPanels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SBarPanels[i]->setFixedWidth(TwipsToPixels(panelTwips[i]));
    SBar->addWidget(SBarPanels[i]);
  }
  SBarPanels[0]->setText(QStringLiteral("Вид: Перспектива"));
  PlaceTwips(SBar, 0, 9000, 12000, 300);

  // The frame-rate box and the status bar lie over the view's upper and lower edges. The
  // view draws into a native window, which covers widgets drawn in the window's own
  // picture, so these two get native windows of their own, stacked above the view's.
  for (QWidget* overlay : {static_cast<QWidget*>(Picture2), static_cast<QWidget*>(SBar)}) {
    overlay->setAttribute(Qt::WA_NativeWindow);
    overlay->raise();
  }

  Client->installEventFilter(this);
}

void frmMain::BuildPanel() {
  // Highlights first, so the frames lie above them.
  QWidget** shapes[7] = {&Shape1, &Shape2, &Shape3, &Shape4, &Shape5, &Shape6, &Shape7};
  const int shapeRects[7][4] = {{90, 90, 3320, 2250},     {90, 2370, 1755, 2730},
                                {1890, 2370, 1535, 2735}, {90, 5130, 3330, 690},
                                {90, 5850, 3330, 1410},   {90, 7275, 3330, 1200},
                                {90, 8475, 3330, 780}};
  const QColor caption = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  for (int i = 0; i < 7; ++i) {
    auto* s = new QWidget(Pic1);
    s->setAutoFillBackground(true);
    QPalette p = s->palette();
    p.setColor(QPalette::Window, caption);
    s->setPalette(p);
    PlaceTwips(s, shapeRects[i][0], shapeRects[i][1], shapeRects[i][2], shapeRects[i][3]);
    s->hide();
    *shapes[i] = s;
  }

  const char* captions[7] = {"Размеры", "Координаты",     "Поворот", "Текст",
                             "Камера",  "Выбор обьектов", "Ребра"};
  const int frameRects[7][4] = {{120, 120, 3255, 2175},   {120, 2400, 1695, 2655},
                                {1920, 2400, 1455, 2655}, {120, 5160, 3255, 615},
                                {120, 5880, 3255, 1335},  {120, 7320, 3255, 1095},
                                {120, 8520, 3255, 675}};
  for (int i = 0; i < 7; ++i) {
    auto* f = new QGroupBox(QString::fromUtf8(captions[i]), Pic1);
    f->setAutoFillBackground(true);
    PlaceTwips(f, frameRects[i][0], frameRects[i][1], frameRects[i][2], frameRects[i][3]);
    Frames[i] = f;
  }

  auto place = [this](QWidget* w, double l, double t, double wd, double h) {
    PlaceTwips(w, l, t, wd, h);
  };
  auto caption_at = [](QWidget* parent, const char* text, double l, double t) {
    QLabel* c = MakeLabel(parent, QString::fromUtf8(text));
    c->move(TwipsToPixels(l), TwipsToPixels(t));
    return c;
  };

  // The bars of "Размеры", "Координаты", "Поворот" and "Камера", each with its caption and
  // read-out, in the order of their rows; the angle and the text box come before the
  // camera's bars.
  // The rotation read-outs stand side by side: each gets the room of its widest value,
  // centred under its bar, so "29.99" next to "29.99" stays apart.
  const PanelBarRow& axis = PanelBarRowOf(PanelBar::VScroll4);
  const int room = WidestReadout(Frames[axis.frame]->font(), DesignOf(axis.id).max,
                                 static_cast<int>(axis.divisor));
  auto build_row = [&](const PanelBarRow& row) {
    QGroupBox* f = Frames[row.frame];
    caption_at(f, row.caption, row.captionAt.left, row.captionAt.top);
    QScrollBar* bar = MakeBar(f, row.orientation, row.id);
    this->*row.bar = bar;
    place(bar, row.place.left, row.place.top, row.place.width, row.place.height);
    QLabel* label = MakeLabel(f, QString::fromStdString(DesignReadout(row)));
    this->*row.readout = label;
    if (row.readoutCentred) {
      label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
      label->setFixedSize(room, label->height());
      const int centre = TwipsToPixels(row.place.left) + TwipsToPixels(row.place.width) / 2;
      label->move(centre - room / 2, TwipsToPixels(row.readoutAt.top));
    } else {
      label->move(TwipsToPixels(row.readoutAt.left), TwipsToPixels(row.readoutAt.top));
    }
  };
  for (const PanelBarRow& row : PanelBarRows())
    if (row.frame != kCameraFrame) build_row(row);

  // "Поворот": the angle under the axis bars.
  caption_at(Frames[2], "Угол", 120, 2310);
  txtAngel = new QLineEdit(QString::fromUtf8(kAngelDesignText), Frames[2]);
  place(txtAngel, 600, 2250, 735, 300);

  // "Текст".
  txt3dtext = new QLineEdit(QString::fromUtf8(k3dTextDesignText), Frames[3]);
  place(txt3dtext, 120, 240, 3015, 300);
  txt3dtext->setEnabled(false);

  for (const PanelBarRow& row : PanelBarRows())
    if (row.frame == kCameraFrame) build_row(row);

  // "Выбор обьектов": the kind list and the slot list.
  {
    QGroupBox* f = Frames[5];
    ComboTupe = new QComboBox(f);
    ComboTupe->setEditable(false);
    for (const char* item : kListKindNames) ComboTupe->addItem(QString::fromUtf8(item));
    ComboTupe->setCurrentIndex(-1);
    place(ComboTupe, 120, 360, 1815, 315);
    ComboNumber = new QComboBox(f);
    ComboNumber->setEditable(false);
    place(ComboNumber, 2055, 360, 1080, 315);
  }

  // "Ребра": two counts with their spinners.
  {
    QGroupBox* f = Frames[6];
    Text1 = new QLineEdit(QStringLiteral("16"), f);
    place(Text1, 120, 270, 615, 285);
    VScroll7 = MakeBar(f, Qt::Vertical, 0, 100, 84);
    static_cast<PanelScrollBar*>(VScroll7)->SetArrowsOnly(true);
    place(VScroll7, 735, 270, 255, 255);
    Text2 = new QLineEdit(QStringLiteral("16"), f);
    place(Text2, 1200, 270, 615, 285);
    VScroll8 = MakeBar(f, Qt::Vertical, 0, 100, 84);
    static_cast<PanelScrollBar*>(VScroll8)->SetArrowsOnly(true);
    place(VScroll8, 1815, 270, 255, 255);
  }
}

}  // namespace orvel
