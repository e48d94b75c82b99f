// A whole-number box that shows its limits and says so when a keystroke would leave them,
// instead of dropping the keystroke silently (20000 typed into a box of at most 16384).
#pragma once

#include <QSpinBox>

class QLabel;

namespace orvel {

class LimitedSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  // `hint` shows the refusal (shared by a dialog's boxes); `what` names the value in it.
  LimitedSpinBox(QWidget* parent, int minimum, int maximum, QLabel* hint, QString what);

  // The limits as the hint and the tool tip give them: "от 1 до 16384".
  QString LimitsText() const;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;

 private:
  QLabel* hint_;
  QString what_;
};

}  // namespace orvel
