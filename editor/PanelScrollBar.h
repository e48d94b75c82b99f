// The tool panel's scroll bar: a horizontal bar takes the arrow keys the way its value
// grows (Right and Up raise it, Left and Down lower it); a vertical bar keeps Qt's keys,
// where Down raises the value.
#pragma once

#include <QScrollBar>

namespace orvel {

class PanelScrollBar : public QScrollBar {
 public:
  PanelScrollBar(Qt::Orientation orientation, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace orvel
