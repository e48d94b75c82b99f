// The limited number box and its visible refusal.
#include "editor/LimitedSpinBox.h"

#include <QLabel>
#include <QVariant>
#include <utility>

namespace orvel {

// Refuses a number outside the limits as QSpinBox does, but writes the reason into a hint label
// that several boxes may share. The box that wrote the refusal is noted in the label's "refusedBy"
// property, and only that box clears it when its value changes. The range is set first because
// LimitsText reads it for the tool tip.
LimitedSpinBox::LimitedSpinBox(QWidget* parent, int minimum, int maximum, QLabel* hint,
                               QString what)
    : QSpinBox(parent), hint_(hint), what_(std::move(what)) {
  setRange(minimum, maximum);
  setToolTip(what_ + QStringLiteral(": ") + LimitsText());
  // Back to the plain hint once the text is in range again.
  connect(this, &QSpinBox::valueChanged, this, [this] {
    if (hint_ && hint_->property("refusedBy").value<QObject*>() == this) {
      hint_->clear();
      hint_->setProperty("refusedBy", QVariant());
    }
  });
}

QString LimitedSpinBox::LimitsText() const {
  return QStringLiteral("от %1 до %2").arg(minimum()).arg(maximum());
}

QValidator::State LimitedSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state != QValidator::Invalid || !hint_) return state;
  QString number = input;
  number.remove(prefix());
  number.remove(suffix());
  bool isNumber = false;
  // Digits too many for 64 bits fail to parse, and the hint stays as it was.
  const qlonglong typed = number.trimmed().toLongLong(&isNumber);
  // With limits 1 to 16384, typing 20000 names 16384 as the most allowed.
  if (isNumber && (typed > maximum() || typed < minimum())) {
    const bool high = typed > maximum();
    hint_->setText(QStringLiteral("%1: %2 %3, введено %4")
                       .arg(what_, high ? QStringLiteral("не больше") : QStringLiteral("не меньше"))
                       .arg(high ? maximum() : minimum())
                       .arg(typed));
    hint_->setProperty("refusedBy",
                       QVariant::fromValue<QObject*>(const_cast<LimitedSpinBox*>(this)));
  }
  return state;
}

}  // namespace orvel
