// Painting of the settings dialog's flat buttons.
#include "saver/FlatButton.h"

#include <QPainter>
#include <QPalette>

namespace orvel::saver {

// Keeps the two colours in the widget's palette, from which Face and paintEvent read them back at
// each paint.
FlatButton::FlatButton(const QString& caption, const QColor& face, const QColor& text,
                       QWidget* parent)
    : QPushButton(caption, parent) {
  QPalette p = palette();
  p.setColor(QPalette::Button, face);
  p.setColor(QPalette::ButtonText, text);
  setPalette(p);
}

QColor FlatButton::Face() const {
  const QColor face = palette().color(QPalette::Button);
  // darker(160) divides the brightness by 1.6, so a value of 200 becomes 125.
  return isDown() || isChecked() ? face.darker(160) : face;
}

void FlatButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const bool pressed = isDown() || isChecked();
  p.fillRect(rect(), Face());
  // A sunken edge while pressed, where the button's border shows past the dialog's strips.
  if (pressed) {
    p.setPen(palette().color(QPalette::Button).darker(250));
    // drawLine includes its end point, so the last pixel is width() - 1.
    p.drawLine(0, 0, width() - 1, 0);
    p.drawLine(0, 0, 0, height() - 1);
  }
  p.setPen(palette().color(QPalette::ButtonText));
  const QRect text = pressed ? rect().translated(1, 1) : rect();
  p.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, this->text());
  if (hasFocus()) {
    // Measured from the shifted rectangle, so the focus frame moves with the caption.
    QRect focus = fontMetrics().boundingRect(text, Qt::AlignCenter, this->text());
    focus.adjust(-2, -1, 2, 1);
    p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
    // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle, so the
    // limit is a pixel smaller.
    p.drawRect(focus.intersected(rect().adjusted(0, 0, -1, -1)));
  }
}

}  // namespace orvel::saver
