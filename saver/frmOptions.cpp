// The settings dialog's controls and handlers.
#include "saver/frmOptions.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScrollBar>

#include "forms/FormUnits.h"
#include "saver/FlatButton.h"
#include "saver/SaverLogic.h"
#include "saver/mConstants.h"

namespace orvel::saver {
namespace {

constexpr uint32_t kFormBack = 0x00E34484;

void Colour(QWidget* w, uint32_t back, QPalette::ColorRole backRole, uint32_t text,
            QPalette::ColorRole textRole) {
  QPalette p = w->palette();
  p.setColor(backRole, FromBgr(back));
  p.setColor(textRole, FromBgr(text));
  w->setPalette(p);
}

void Place(QWidget* w, double left, double top, double width, double height) {
  w->setGeometry(TwipRect(left, top, width, height));
}

QPushButton* AxisButton(QWidget* parent, const QString& caption, uint32_t text) {
  auto* b = new FlatButton(caption, FromBgr(kFormBack), FromBgr(text), parent);
  b->setCheckable(true);
  b->setAutoDefault(false);  // a check box: Enter does not toggle it
  return b;
}

}  // namespace

frmOptions::frmOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setWindowTitle(QStringLiteral("Настройка"));
  setAutoFillBackground(true);
  {
    QPalette p = palette();
    p.setColor(QPalette::Window, FromBgr(kFormBack));
    setPalette(p);
  }
  move(TwipsToPixels(4725), TwipsToPixels(3495));
  // The designed size is the client area: the frames and the OK button fit inside it
  // with a margin, and only the decorative edge strips reach past it.
  setFixedSize(TwipsToPixels(2685), TwipsToPixels(2805));

  Frame1 = new QGroupBox(QStringLiteral("Поворот по осям"), this);
  Place(Frame1, 240, 120, 1695, 1575);
  Frame1->setAutoFillBackground(true);
  Colour(Frame1, kFormBack, QPalette::Window, 0x00E0E0E0, QPalette::WindowText);

  ChkX = AxisButton(Frame1, QStringLiteral("Ось Х"), 0x00C0C000);
  Place(ChkX, 240, 240, 1095, 375);
  ChkY = AxisButton(Frame1, QStringLiteral("Ось Y"), 0x0080C0FF);
  Place(ChkY, 240, 600, 1095, 375);
  ChkZ = AxisButton(Frame1, QStringLiteral("Ось Z"), 0x008080FF);
  Place(ChkZ, 240, 960, 1095, 435);

  Frame2 = new QGroupBox(QStringLiteral("Скорость"), this);
  Place(Frame2, 240, 1800, 1695, 855);
  Frame2->setAutoFillBackground(true);
  Colour(Frame2, kFormBack, QPalette::Window, 0x00C0C0C0, QPalette::WindowText);

  VScroll1 = new QScrollBar(Qt::Vertical, Frame2);
  Place(VScroll1, 120, 360, 255, 375);
  VScroll1->setRange(0, 32767);
  VScroll1->setSingleStep(1);
  VScroll1->setPageStep(1);
  VScroll1->setValue(0);
  VScroll1->setTracking(false);  // a drag counts as one change, when released

  Label1 = new QLabel(Frame2);
  Label1->move(TwipsToPixels(720), TwipsToPixels(360));
  Label1->setAutoFillBackground(false);
  Label1->setAttribute(Qt::WA_TranslucentBackground);
  {
    QPalette p = Label1->palette();
    p.setColor(QPalette::WindowText, FromBgr(0x0000FFFF));
    Label1->setPalette(p);
  }

  Command1 = new FlatButton(QStringLiteral("OK"), FromBgr(0x008080FF),
                            palette().color(QPalette::ButtonText), this);
  Command1->setAutoDefault(false);  // not the dialog's default: Enter elsewhere does nothing
  Place(Command1, 2040, 240, 495, 2415);

  // Plain rectangles in the form's colour along the edges of the buttons.
  struct Box {
    bool inFrame1;
    double left, top, width, height;
  };
  static constexpr Box kBoxes[10] = {
      {true, 240, 240, 1095, 80},    {true, 240, 540, 1095, 140},   {true, 240, 900, 1095, 150},
      {true, 1200, 240, 135, 1155},  {true, 120, 240, 255, 1155},   {true, 240, 1320, 1095, 100},
      {false, 2450, 120, 255, 2535}, {false, 2040, 240, 100, 2535}, {false, 2040, 2600, 855, 255},
      {false, 2040, 100, 855, 255},
  };
  for (int i = 0; i < 10; ++i) {
    const Box& b = kBoxes[i];
    auto* pic = new QWidget(b.inFrame1 ? static_cast<QWidget*>(Frame1) : this);
    pic->setObjectName(QStringLiteral("Picture1_%1").arg(i));
    Place(pic, b.left, b.top, b.width, b.height);
    pic->setAutoFillBackground(true);
    QPalette p = pic->palette();
    p.setColor(QPalette::Window, FromBgr(kFormBack));
    pic->setPalette(p);
    pic->raise();
    Picture1[i] = pic;
  }

  connect(ChkX, &QPushButton::toggled, this, [this] { ChkX_Click(); });
  connect(ChkY, &QPushButton::toggled, this, [this] { ChkY_Click(); });
  connect(ChkZ, &QPushButton::toggled, this, [this] { ChkZ_Click(); });
  connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

  Form_Load();
}

void frmOptions::Form_Load() {
  if (mConstants::SpinX == 1) ChkX->setChecked(true);
  if (mConstants::SpinY == 1) ChkY->setChecked(true);
  if (mConstants::SpinZ == 1) ChkZ->setChecked(true);
  VScroll1->setValue(SpeedBarValue(mConstants::SpinSpeed));
  // The speed is the one shown, also where the bar could not move to a stored value (a
  // negative speed stays at 0), so OK stores what the user saw.
  mConstants::SpinSpeed = static_cast<float>(VScroll1->value() / 10.0);
  Label1->setText(QString::fromStdString(SpeedText(VScroll1->value())));
  Label1->adjustSize();
}

void frmOptions::ChkX_Click() { mConstants::SpinX = ChkX->isChecked() ? 1.0f : 0.0f; }
void frmOptions::ChkY_Click() { mConstants::SpinY = ChkY->isChecked() ? 1.0f : 0.0f; }
void frmOptions::ChkZ_Click() { mConstants::SpinZ = ChkZ->isChecked() ? 1.0f : 0.0f; }

void frmOptions::VScroll1_Change() {
  Label1->setText(QString::fromStdString(SpeedText(VScroll1->value())));
  Label1->adjustSize();
  mConstants::SpinSpeed = static_cast<float>(VScroll1->value() / 10.0);
}

void frmOptions::Command1_Click() {
  mConstants::SaveSettings();
  accept();
}

void frmOptions::keyPressEvent(QKeyEvent* e) {
  // Esc does not close the dialog: only OK and the title bar's close button do.
  if (e->key() == Qt::Key_Escape) {
    e->accept();
    return;
  }
  // Enter works only the focused OK button; on the axis buttons it does nothing.
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (Command1->hasFocus()) Command1->click();
    e->accept();
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace orvel::saver
