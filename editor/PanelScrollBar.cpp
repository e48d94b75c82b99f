// Arrow keys of the tool panel's scroll bars.
#include "editor/PanelScrollBar.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace orvel {

PanelScrollBar::PanelScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void PanelScrollBar::keyPressEvent(QKeyEvent* event) {
  // Qt's scroll bars invert their controls, which turns the arrow keys of a horizontal
  // bar backwards. The inversion stays for the mouse wheel; only the keys run uninverted.
  const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right ||
                     event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
  if (orientation() != Qt::Horizontal || !arrow) {
    QScrollBar::keyPressEvent(event);
    return;
  }
  const bool inverted = invertedControls();
  setInvertedControls(false);
  QScrollBar::keyPressEvent(event);
  setInvertedControls(inverted);
}

void PanelScrollBar::SetArrowsOnly(bool on) {
  arrowsOnly_ = on;
  update();
}

void PanelScrollBar::paintEvent(QPaintEvent* event) {
  if (!arrowsOnly_) {
    QScrollBar::paintEvent(event);
    return;
  }
  QPainter painter(this);
  QStyleOptionSlider option;
  initStyleOption(&option);
  option.subControls = QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
  // Each arrow takes half the bar; the track between them, and its thumb, are not drawn.
  style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
}

}  // namespace orvel
