// A command button or toggle in the graphical style: a flat face in its own colour with the
// caption in its text colour, drawn without the desktop style's gradients; pressed or
// checked, the face darkens and the caption moves down and right by a pixel.
#pragma once

#include <QPushButton>

namespace orvel::saver {

class FlatButton : public QPushButton {
 public:
  // `face` and `text` are the palette's Button and ButtonText colours.
  FlatButton(const QString& caption, const QColor& face, const QColor& text, QWidget* parent);

  // The face as drawn now: the design colour, or its darker pressed shade.
  QColor Face() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvel::saver
