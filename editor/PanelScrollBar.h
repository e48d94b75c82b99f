// The tool panel's scroll bar: a horizontal bar takes the arrow keys the way its value
// grows (Right and Up raise it, Left and Down lower it); a vertical bar keeps Qt's keys,
// where Down raises the value.
#pragma once

#include <QScrollBar>

namespace orvel {

class PanelScrollBar : public QScrollBar {
 public:
  PanelScrollBar(Qt::Orientation orientation, QWidget* parent);

  // A bar too short for a track (the edge-count spinners) shows its two arrows only.
  void SetArrowsOnly(bool on);
  bool ArrowsOnly() const { return arrowsOnly_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool arrowsOnly_ = false;
};

}  // namespace orvel
