// The colour dialog: three sliders mix an RGB colour while a preview box shows it.
#include "editor/frmColor.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSlider>

#include "forms/FormUnits.h"
#include "scene/PackedRgb.h"

namespace orvel {
namespace {

// Mixes a colour from three sliders of 0 to 255 and keeps the result as the background of a
// preview widget. Any slider change runs Slider_Scroll, which packs the three values and repaints
// the preview. ShowModal blocks until the button or a close request hides the dialog, then reads
// the sliders and the preview back, so both endings return the present colour.
QSlider* MakeSlider(QWidget* parent, int left, int top) {
  auto* s = new QSlider(Qt::Horizontal, parent);
  s->setRange(0, 255);
  s->setSingleStep(1);
  s->setPageStep(5);
  s->setValue(0);
  s->setTickPosition(QSlider::TicksBelow);
  s->setTickInterval(5);
  s->setGeometry(TwipRect(left, top, 3375, 375));
  return s;
}

QLabel* MakeLabel(QWidget* parent, const char* text, int left, int top) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  l->setGeometry(TwipRect(left, top, 255, 255));
  return l;
}

}  // namespace

frmColor::frmColor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromUtf8("Выберите нужный цвет"));
  setFixedSize(TwipsToPixels(4590), TwipsToPixels(2010));
  setModal(true);

  Label1 = MakeLabel(this, "R", 120, 240);
  SliderR = MakeSlider(this, 480, 120);
  Label2 = MakeLabel(this, "G", 120, 720);
  SliderG = MakeSlider(this, 480, 600);
  Label3 = MakeLabel(this, "B", 120, 1200);
  SliderB = MakeSlider(this, 480, 1080);

  PictureRGB = new QWidget(this);
  PictureRGB->setAutoFillBackground(true);
  PictureRGB->setGeometry(TwipRect(4080, 120, 495, 1335));
  // Black matches the sliders' starting zeros; no slider signal is connected yet to paint it.
  SetPictureRGBBackColor(0);

  Command1 = new QPushButton(QString::fromUtf8("Выбрать"), this);
  Command1->setGeometry(TwipRect(600, 1560, 3855, 375));
  Command1->setDefault(true);

  for (QSlider* s : {SliderR, SliderG, SliderB})
    connect(s, &QSlider::valueChanged, this, [this] { Slider_Scroll(); });
  connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

// The palette is the only store of the preview colour, so this rebuilds the packed number from its
// three channels.
int32_t frmColor::PictureRGBBackColor() const {
  const QColor c = PictureRGB->palette().color(QPalette::Window);
  return PackRgb(c.red(), c.green(), c.blue());
}

void frmColor::SetPictureRGBBackColor(int32_t rgb) {
  QPalette p = PictureRGB->palette();
  // Red sits in the low byte: red 255, green 128, blue 0 pack to 255 + 256 * 128 = 33023.
  p.setColor(QPalette::Window, FromBgr(static_cast<uint32_t>(rgb)));  // packed RGB: the same layout
  PictureRGB->setPalette(p);
}

void frmColor::Slider_Scroll() {
  // The slider range of 0 to 255 makes the narrowing to 16 bits lossless.
  const auto r = static_cast<int16_t>(SliderR->value());
  const auto g = static_cast<int16_t>(SliderG->value());
  const auto b = static_cast<int16_t>(SliderB->value());
  SetPictureRGBBackColor(PackRgb(r, g, b));
}

void frmColor::Command1_Click() { hide(); }

void frmColor::reject() {}

void frmColor::closeEvent(QCloseEvent* event) {
  // QDialog's own handler would call reject, which does nothing here, and the dialog would stay
  // open. Hiding it instead ends exec in ShowModal.
  event->ignore();
  hide();
}

// The sliders are not reset, so a later showing of the same dialog starts from the colour last
// left in it.
ColorChoice frmColor::ShowModal() {
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  exec();
  ColorChoice c;
  c.R = static_cast<int16_t>(SliderR->value());
  c.G = static_cast<int16_t>(SliderG->value());
  c.B = static_cast<int16_t>(SliderB->value());
  c.PreviewRGB = PictureRGBBackColor();
  return c;
}

}  // namespace orvel
